/*
 * Drives the program one frame at a time: a requested scene replaces the old tree, then input,
 * component hooks, routines, tweens and contacts act on that tree before it becomes a draw list
 * and is presented. Scene loads and node destruction are queued when asked for and carried out at
 * fixed points of the frame, so a running hook does not lose the tree under it. What was shown and
 * what is still pending then decide how long the loop may rest.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "engine/http/HttpClient.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

namespace {
// Set at the end of the constructor; get() dereferences it unchecked, so callers unsure of an
// engine ask exists() first.
Engine* current = nullptr;
}

Engine::Engine(EngineServices services) : services_(std::move(services)) {
    // Clock, platform and store get defaults when not given, so later code uses them without a
    // null test; http, match and audio may stay null.
    if (!services_.clock) services_.clock = std::make_unique<VirtualClock>();
    if (!services_.platform) services_.platform = std::make_unique<NullPlatform>();
    if (!services_.store) services_.store = std::make_unique<KeyValueStore>("");
    if (services_.seeded) random_.seed(services_.seed);
    sounds_.setOutput(std::move(services_.audio));
    orientation_ = orientationFor(services_.platform->windowSize(), Orientation::Portrait);
    canvas_ = Node::create("Canvas");
    canvas_->setSize(canvasSize());
    sceneStore_.reset();  // the old scene is gone: nothing can write to its store any more
    time_ = services_.clock->now();
    current = this;
}

Engine::~Engine() {
    // The hooks run while get() still returns this engine and before the flush, so what they write
    // to the persistent store is included.
    if (canvas_) canvas_->runDestroyHooks();
    routines_.clear();
    tweens_.clear();
    if (services_.store) services_.store->flush();
    if (current == this) current = nullptr;
}

Engine& Engine::get() { return *current; }
bool Engine::exists() { return current != nullptr; }

void Engine::addScene(std::string name, SceneBuilder builder) {
    sceneNames_.push_back(std::move(name));
    sceneBuilders_.push_back(std::move(builder));
}

bool Engine::loadScene(int index) {
    if (index < 0 || index >= static_cast<int>(sceneNames_.size())) {
        logWarning("no scene at index " + std::to_string(index));
        return false;
    }
    pendingScene_ = index;
    return true;
}

bool Engine::loadScene(std::string_view nameOrIndex) {
    // Names win over numbers: a scene named "2" is found before the one at index 2. Otherwise the
    // whole text must be a number: "1" asks for index 1, "1a" is refused.
    for (std::size_t i = 0; i < sceneNames_.size(); ++i)
        if (sceneNames_[i] == nameOrIndex) return loadScene(static_cast<int>(i));
    int index = -1;
    auto [p, ec] = std::from_chars(nameOrIndex.data(), nameOrIndex.data() + nameOrIndex.size(), index);
    if (ec == std::errc() && p == nameOrIndex.data() + nameOrIndex.size()) return loadScene(index);
    logWarning("no scene named " + std::string(nameOrIndex));
    return false;
}

void Engine::carryOutSceneLoad() {
    if (pendingScene_ < 0) return;
    int index = pendingScene_;
    // Cleared before the builder runs, so a load the builder itself asks for stays pending for the
    // next frame.
    pendingScene_ = -1;
    // Loading a scene destroys every object of the previous one.
    canvas_->runDestroyHooks();
    inspector_.clear();
    routines_.clear();
    tweens_.clear();
    contacts_.clear();
    input_.reset();
    keyboard_.clear();
    toDestroy_.clear();
    layoutVariants_.clear();
    canvas_ = Node::create("Canvas");
    canvas_->setSize(canvasSize());
    sceneStore_.reset();  // the old scene is gone: nothing can write to its store any more
    // Index, name and start time are set first, so the builder already sees its own scene and a
    // sceneTime() of 0.
    sceneIndex_ = index;
    sceneName_ = sceneNames_[static_cast<std::size_t>(index)];
    sceneStart_ = time_;
    sceneBuilders_[static_cast<std::size_t>(index)](*canvas_);
}

Viewport Engine::viewport() const {
    Viewport vp;
    vp.windowSize = services_.platform->windowSize();
    vp.canvasSize = canvasSize();
    return vp;
}

RoutineId Engine::startRoutine(Routine routine, Node::Handle owner) {
    return routines_.start(std::move(routine), std::move(owner), time_, frame_);
}

TweenId Engine::tween(Node& node, TweenProperty prop, Vec2 target, double duration,
                      std::function<void()> onComplete, Ease ease) {
    return tweens_.start(node, prop, target, duration, time_, std::move(onComplete), ease);
}

void Engine::scheduleDestroy(Node::Ptr node) { toDestroy_.push_back(std::move(node)); }

namespace {
void collectComponents(Node& n, std::vector<std::pair<Node*, Component*>>& out) {
    if (!n.activeSelf() || n.destroyPending()) return;
    for (auto& c : n.components()) out.emplace_back(&n, c.get());
    for (auto& child : n.children()) collectComponents(*child, out);
}
}  // namespace

void Engine::runComponents() {
    // Snapshot first: hooks move nodes between parents while we iterate.
    // Raw pointers are safe for the frame: nodes leave only through the
    // deferred destruction at its end.
    auto& list = componentScratch_;
    list.clear();
    collectComponents(*canvas_, list);
    // All due start() calls come before the first update(), so an update can rely on what other
    // components set up. The state is tested again because an earlier hook may have hidden or
    // doomed the node; one skipped here stays unstarted for a later frame.
    for (auto& [n, comp] : list) {
        if (n->destroyPending() || !n->activeInHierarchy()) continue;
        if (!comp->started_) {
            comp->started_ = true;
            comp->start();
        }
    }
    for (auto& [n, comp] : list) {
        if (n->destroyPending() || !n->activeInHierarchy() || !comp->started_) continue;
        comp->update();
    }
}

void Engine::followWindowShape() {
    Orientation wanted = orientationFor(services_.platform->windowSize(), orientation_);
    if (wanted != orientation_) switchLayout(wanted);
}

namespace {
// Inactive nodes are told as well, unlike in collectComponents(), so a hidden panel hears of the
// change before it is shown.
void tellLayoutChanged(Node& n) {
    if (n.destroyPending()) return;
    for (auto& c : n.components()) c->layoutChanged();
    // A hook may move nodes between parents: walk a copy of the children.
    std::vector<Node::Ptr> children = n.children();
    for (auto& child : children) tellLayoutChanged(*child);
}
}  // namespace

// The orientation and canvas size are in place before the variants move objects, and the hooks
// come last, so they read the new places.
void Engine::switchLayout(Orientation o) {
    orientation_ = o;
    canvas_->setSize(canvasSize());
    layoutVariants_.apply(o);
    logTrace(std::string("Layout: ") + orientationName(o));
    tellLayoutChanged(*canvas_);
}

void Engine::destroyPending() {
    // Taken out first: a node scheduled by a hook goes into the emptied list and waits for the
    // next frame, and the vector being walked does not change.
    auto batch = std::move(toDestroy_);
    toDestroy_.clear();
    for (auto& n : batch) {
        n->runDestroyHooks();
        n->detach();
    }
}

void Engine::frame() {
    services_.clock->frameAdvanced();
    time_ = services_.clock->now();
    ++frame_;
    // Reset before the hooks run, because wakeIn() can only shorten the rest.
    wakeIn_ = kLongestRest;

    carryOutSceneLoad();

    if (!services_.platform->pollEvents(input_)) quit_ = true;
    followWindowShape();
    input_.beginFrame(*canvas_, viewport());
    keyboard_.frame(*canvas_, input_);
    if (services_.http) services_.http->poll();
    if (services_.match) services_.match->poll();

    runComponents();

    routines_.resumeDue(time_, frame_);
    tweens_.update(time_);

    contacts_.detect(*canvas_);

    routines_.resumeEndOfFrame(time_, frame_);

    destroyPending();

    services_.store->endFrame();
    if (sceneStore_) sceneStore_->endFrame();

    drawList_.build(*canvas_);
    services_.platform->present(drawList_, pictures_);
    // The picture generation counts too: the same list can draw other pixels once a picture has
    // changed.
    shownChanged_ = drawList_.hash != shownHash_ || pictures_.generation() != shownPictures_;
    shownHash_ = drawList_.hash;
    shownPictures_ = pictures_.generation();

    sounds_.frame();
}

double Engine::restSeconds() const {
    const bool busy = shownChanged_ || pendingScene_ >= 0 || !input_.idle() || tweens_.count() > 0 ||
                      (services_.http && services_.http->pending() > 0) || sounds_.playing();
    if (busy) return 0;
    // A message from the other device has no event to end the rest: while
    // the link is up it is polled often enough to show a move at once.
    const bool linked = services_.match && services_.match->state() != MatchLinkState::Offline;
    // The earlier wake wins, within the cap: a routine due in 0.3 s gives 0.3 when unlinked and
    // 0.05 when linked.
    return std::clamp(std::min(routines_.secondsToNextWake(time_), wakeIn_), 0.0, linked ? kLinkedRest : kLongestRest);
}

void Engine::wakeIn(double seconds) { wakeIn_ = std::min(wakeIn_, std::max(0.0, seconds)); }

bool Engine::isAllowedAddress(const std::string& url) {
    static const char* const schemes[] = {"https://", "fb://", "twitter://"};
    bool schemeOk = false;
    for (const char* s : schemes)
        if (url.rfind(s, 0) == 0 && url.size() > std::char_traits<char>::length(s)) schemeOk = true;
    if (!schemeOk) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>')
            return false;
    return true;
}

bool Engine::openAddress(const std::string& url) {
    if (!isAllowedAddress(url)) {
        logWarning("refused to open address: " + url);
        return false;
    }
    logTrace("open address: " + url);
    return services_.platform->openAddress(url);
}

bool Engine::captureFrame(const std::string& file) {
    // A list of its own, so a capture does not disturb the hash that restSeconds() depends on.
    DrawList now;
    now.build(*canvas_);
    return services_.platform->screenshot(file, now, pictures_);
}

}  // namespace engine
