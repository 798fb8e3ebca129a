/*
 * Implements the scene tree: ownership and order of children, look-up, conversion between local
 * and canvas coordinates, and the life of components. A parent's child list owns its nodes while
 * parent_ is a plain back pointer, so addChild and detach change both together. World values are
 * computed on demand by walking up the parents, with nothing cached to invalidate.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Contact.h"
#include "engine/Engine.h"
#include "engine/Ui.h"
#include "engine/Routine.h"

namespace engine {

Node::Node(std::string name, std::string tag) : name_(std::move(name)), tag_(std::move(tag)) {}

Node::~Node() = default;

Node::Ptr Node::create(std::string name, std::string tag) {
    return Ptr(new Node(std::move(name), std::move(tag)));
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::setSiblingIndex(int index) {
    // Also yields 0 for a node without a parent, hence the separate parent test below.
    int from = siblingIndex();
    if (!parent_ || from < 0) return;
    auto& siblings = parent_->children_;
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    // This copy keeps the node alive while its slot is erased. The target counts positions after
    // removal: moving a to 2 in a, b, c, d gives b, c, a, d.
    Ptr self = siblings[static_cast<std::size_t>(from)];
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

Node* Node::addChild(Ptr child) {
    if (!child) return nullptr;
    // Leaves the old parent first, so that a node is never listed under two parents.
    if (child->parent_) child->detach();
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

Node::Ptr Node::detach() {
    if (!parent_) return shared_from_this();
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            // Moved out before the erase so the node survives it. The returned pointer may be the
            // sole owner, and dropping it then frees the node.
            Ptr self = std::move(*it);
            siblings.erase(it);
            parent_ = nullptr;
            return self;
        }
    }
    parent_ = nullptr;
    return shared_from_this();
}

void Node::setParent(Node* newParent, bool keepWorld) {
    // Moving a node under itself or a descendant would close a loop in the tree, so it is refused.
    if (!newParent || newParent == this || isAncestorOf(newParent)) return;
    // Must be read before detaching, since it depends on the old parent's position, scale and
    // size. Only the position is preserved; the node's own scale carries over as it is.
    Vec2 world = worldPosition();
    Ptr self = detach();
    newParent->addChild(std::move(self));
    if (keepWorld) setWorldPosition(world);
}

bool Node::isAncestorOf(const Node* other) const {
    for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

Node* Node::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::find(std::string_view path) const {
    const Node* n = this;
    // Each turn consumes one name; a missing child makes n null and ends the search. An empty path
    // returns this node.
    while (!path.empty() && n) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        n = n->findChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

Node* Node::findInTree(std::string_view name) const {
    for (auto& c : children_) {
        // Depth first: a child is tested, then its whole subtree, before the next sibling. The
        // starting node itself is not tested.
        if (c->name_ == name) return c.get();
        if (Node* found = c->findInTree(name)) return found;
    }
    return nullptr;
}

std::string Node::path() const {
    if (!parent_) return "";
    std::string up = parent_->path();
    return up.empty() ? name_ : up + "/" + name_;
}

Vec2 Node::anchorOffset() const {
    if (!parent_) return {};
    Vec2 ps = parent_->size_;
    // Measured from the parent's centre: anchor (1, 0.5) in a parent 200 wide gives (100, 0).
    return {(anchor_.x - 0.5f) * ps.x, (anchor_.y - 0.5f) * ps.y};
}

Vec2 Node::worldScale() const {
    Vec2 s = scale_;
    for (const Node* n = parent_; n; n = n->parent_) s = s * n->scale_;
    return s;
}

Vec2 Node::worldPosition() const {
    if (!parent_) return position_;
    // The local offset is scaled by the ancestors, not by this node: a parent at (10, 0) with
    // scale 2 puts a local (5, 0) at (20, 0).
    return parent_->worldPosition() + localPosition() * parent_->worldScale();
}

void Node::setWorldPosition(Vec2 p) {
    if (!parent_) {
        position_ = p;
        return;
    }
    Vec2 ps = parent_->worldScale();
    Vec2 local = p - parent_->worldPosition();
    // An axis the parents scale to zero cannot be inverted, so it gets 0 instead of a division by
    // zero.
    local = {ps.x != 0 ? local.x / ps.x : 0, ps.y != 0 ? local.y / ps.y : 0};
    setLocalPosition(local);
}

Rect Node::worldRect() const {
    Vec2 s = worldScale();
    // A negative scale mirrors the node; the absolute value keeps the size positive, so left stays
    // below right.
    return Rect{worldPosition(), {size_.x * std::fabs(s.x), size_.y * std::fabs(s.y)}};
}

namespace {
template <class T>
void cacheAs(Component* c, T*& slot) {
    // The first component of a kind keeps the slot; later ones are stored but not returned by
    // get().
    if (!slot)
        if (auto* t = dynamic_cast<T*>(c)) slot = t;
}
}  // namespace

void Node::attach(std::unique_ptr<Component> c) {
    c->node_ = this;
    cacheAs(c.get(), image_);
    cacheAs(c.get(), text_);
    cacheAs(c.get(), selectable_);
    cacheAs(c.get(), scroll_);
    cacheAs(c.get(), clip_);
    cacheAs(c.get(), contact_);
    cacheAs(c.get(), contactListener_);
    components_.push_back(std::move(c));
    // Runs last, so awake() can already use its node and find its own component through get().
    components_.back()->awake();
}

RoutineId Node::startRoutine(Routine routine) {
    return Engine::get().startRoutine(std::move(routine), handle());
}

void Node::stopRoutine(RoutineId id) { Engine::get().routines().stop(id); }

Node::Ptr Node::clone() const {
    Ptr copy = create(name_, tag_);
    copy->active_ = active_;
    copy->position_ = position_;
    copy->anchor_ = anchor_;
    copy->size_ = size_;
    copy->scale_ = scale_;
    copy->z_ = z_;
    // Children come before components, so a copied component's awake() sees its node's children. A
    // child's own components wake before that child has a parent.
    for (auto& child : children_) copy->addChild(child->clone());
    // Components whose clone() returns null are left out of the copy.
    for (auto& c : components_)
        if (auto cc = c->clone()) copy->attach(std::move(cc));
    return copy;
}

void Node::markDestroyPending() {
    destroyPending_ = true;
    // Marking the subtree makes a later destroy() on a descendant return early, as it goes with
    // this node.
    for (auto& c : children_) c->markDestroyPending();
}

void Node::destroy() {
    if (destroyPending_) return;
    markDestroyPending();
    Engine::get().scheduleDestroy(shared_from_this());
}

void Node::runDestroyHooks() {
    // Children first, so a component's hook runs after those of everything below it.
    for (auto& c : children_) c->runDestroyHooks();
    for (auto& c : components_) c->onDestroy();
}

}  // namespace engine
