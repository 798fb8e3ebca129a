#pragma once
// Behaviour attached to a node, with hooks at creation, start, each frame and
// destruction. Components are copied along with template nodes.
#include <memory>

namespace engine {

class Node;

// A unique address per type, so looking a component up by its exact type
// needs no RTTI string comparison.
template <class T>
const void* typeKey() {
    static const char key = 0;
    return &key;
}

class Component {
public:
    virtual ~Component() = default;

    Node* node() const { return node_; }

    virtual void awake() {}      // when the component is attached to its node
    virtual void start() {}      // once, before its first update
    virtual void update() {}     // every frame while its node is active
    virtual void onDestroy() {}  // when its node is destroyed
    // After the screen switched between its portrait and landscape layouts,
    // for components that place things by code.
    virtual void layoutChanged() {}

    // Copy for template instantiation; components that are never copied may
    // return nullptr and are then left out of the copy.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }

    // typeKey of the component's own class, where it is known.
    virtual const void* exactType() const { return nullptr; }

private:
    friend class Node;
    friend class Engine;
    Node* node_ = nullptr;
    bool started_ = false;
};

// Gives a copyable component its clone() for free.
template <class Derived>
class CopyableComponent : public Component {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const void* exactType() const override { return typeKey<Derived>(); }
};

}  // namespace engine
