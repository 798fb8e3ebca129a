#pragma once
// A node of a scene tree: name, tag, ordered children, active flag, rect
// transform and components. Nodes are shared-owned by their parent; everything
// else refers to them through Node::Handle (a weak reference) or transiently
// through raw pointers. destroy() is deferred to the end of the frame so that
// nothing dies while it is being iterated.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Routine;
using RoutineId = uint64_t;
class Image;
class Text;
class Selectable;
class ScrollView;
class ClipChildren;
class ContactArea;
class ContactListener;

class Node : public std::enable_shared_from_this<Node> {
public:
    using Ptr = std::shared_ptr<Node>;
    using Handle = std::weak_ptr<Node>;

    static Ptr create(std::string name = "", std::string tag = "");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Handle handle() { return weak_from_this(); }

    // Identity
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }

    // Activity: a node is visible and updated only when it and all its
    // ancestors are active.
    bool activeSelf() const { return active_; }
    void setActive(bool a) { active_ = a; }
    bool activeInHierarchy() const;

    // Tree
    Node* parent() const { return parent_; }
    Node* root();
    std::size_t childCount() const { return children_.size(); }
    Node* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<Ptr>& children() const { return children_; }
    Node* lastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
    int siblingIndex() const;
    // Moves this node to `index` among its siblings (clamped), the others
    // keeping their order: drawing order within the parent.
    void setSiblingIndex(int index);
    Node* addChild(Ptr child);  // appended on top; returns the raw pointer
    // Moves this node under `newParent` as its last child. With keepWorld the
    // node stays where it is on screen.
    void setParent(Node* newParent, bool keepWorld = true);
    Ptr detach();
    bool isAncestorOf(const Node* other) const;

    // Look-up: "a/b/c" is a path of child names; find() looks only along the
    // path, findInTree() anywhere below (first match in tree order).
    Node* find(std::string_view path) const;
    Node* findChild(std::string_view name) const;
    Node* findInTree(std::string_view name) const;
    std::string path() const;  // names from the root's child down, joined by '/'

    // Rect transform. `position` is the anchored position: the offset of this
    // node's centre from its anchor point, in the parent's units. `anchor` is
    // a point of the parent's rect in 0..1 (0.5, 0.5 is its centre).
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    Vec2 localPosition() const { return position_ + anchorOffset(); }
    void setLocalPosition(Vec2 p) { position_ = p - anchorOffset(); }
    float z() const { return z_; }
    void setZ(float z) { z_ = z; }
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    Vec2 scale() const { return scale_; }
    void setScale(Vec2 s) { scale_ = s; }
    void setScale(float s) { scale_ = {s, s}; }

    Vec2 worldPosition() const;
    void setWorldPosition(Vec2 p);
    Vec2 worldScale() const;
    Rect worldRect() const;  // in canvas units

    // Components
    template <class T, class... Args>
    T* add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // The engine's own kinds are cached at attach time: drawing, input and
    // contacts ask for them for every node of every frame.
    template <class T>
    T* get() const {
        if constexpr (std::is_same_v<T, Image>) return image_;
        else if constexpr (std::is_same_v<T, Text>) return text_;
        else if constexpr (std::is_same_v<T, Selectable>) return selectable_;
        else if constexpr (std::is_same_v<T, ScrollView>) return scroll_;
        else if constexpr (std::is_same_v<T, ClipChildren>) return clip_;
        else if constexpr (std::is_same_v<T, ContactArea>) return contact_;
        else if constexpr (std::is_same_v<T, ContactListener>) return contactListener_;
        else {
            for (auto& c : components_)
                if (c->exactType() == typeKey<T>()) return static_cast<T*>(c.get());
            if constexpr (!std::is_final_v<T>) {
                for (auto& c : components_)
                    if (auto* t = dynamic_cast<T*>(c.get())) return t;
            }
            return nullptr;
        }
    }
    template <class T>
    T* getInParents() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Routines owned by this node end with it.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);

    // Deep copy of this node and its subtree (components that clone), not yet
    // in any tree.
    Ptr clone() const;

    // Deferred destruction: the node leaves the tree at the end of the frame.
    void destroy();
    bool destroyPending() const { return destroyPending_; }

    // Called by the engine when a deferred destroy is carried out.
    void runDestroyHooks();

private:
    explicit Node(std::string name, std::string tag);
    void attach(std::unique_ptr<Component> c);
    void markDestroyPending();
    Vec2 anchorOffset() const;

    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool destroyPending_ = false;
    Node* parent_ = nullptr;
    std::vector<Ptr> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<RoutineId> routines_;
    Image* image_ = nullptr;
    Text* text_ = nullptr;
    Selectable* selectable_ = nullptr;
    ScrollView* scroll_ = nullptr;
    ClipChildren* clip_ = nullptr;
    ContactArea* contact_ = nullptr;
    ContactListener* contactListener_ = nullptr;
    Vec2 position_{};
    Vec2 anchor_{0.5f, 0.5f};
    Vec2 size_{100, 100};
    Vec2 scale_{1, 1};
    float z_ = 0;
};

}  // namespace engine
