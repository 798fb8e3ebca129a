#pragma once
// The engine: owns the clock, the current scene tree, input, routines, tweens,
// contacts and the services, and runs one frame in a fixed order.
//
// Frame order (Engine::frame):
//   1. a scene load requested during the last frame is carried out
//   2. platform events are taken in; the layout follows the window's shape
//      (portrait or landscape)
//   3. input: touches and phases, clicks; keys (focus, presses, the screen's
//      key handlers); HTTP callbacks, match messages
//   4. per-frame hooks: start() of new components, then update()
//   5. routines whose wait is over are resumed, then tweens advance
//      (a completed tween's callback runs here)
//   6. contact detection (enter/stay)
//   7. end-of-frame routines
//   8. deferred destruction
//   9. the store hands the frame's changes to its writer
//  10. drawing (only when the frame differs from the last one)
//  11. sounds: the sound switch is read and the audio output topped up
// A card flight (a tween plus a routine) therefore lands in phase 5, and a
// check that runs at the drop, in phase 4, sees the board without that card.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/Contact.h"
#include "engine/DrawList.h"
#include "engine/Input.h"
#include "engine/Inspector.h"
#include "engine/Keyboard.h"
#include "engine/LayoutVariants.h"
#include "engine/Node.h"
#include "engine/Orientation.h"
#include "engine/Pictures.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Sounds.h"
#include "engine/Tween.h"
#include "engine/http/HttpClient.h"
#include "engine/match/MatchTransport.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

struct Device {
    std::string language;    // "fr", "en", ... or "" when unknown
    bool reachable = true;   // network reachability as the game sees it
    bool isFrench() const { return language == "fr"; }
};

struct EngineServices {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<HttpClient> http;  // may be null: requests then fail at once
    std::unique_ptr<AudioOutput> audio;  // may be null: sounds are then silent
    std::unique_ptr<MatchTransport> match;  // may be null: no match between devices
    uint64_t seed = 0;
    bool seeded = false;
};

class Engine {
public:
    using SceneBuilder = std::function<void(Node& canvas)>;

    explicit Engine(EngineServices services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running program (one at a time).
    static Engine& get();
    static bool exists();

    // Time
    double time() const { return time_; }  // program time of the current frame
    double sceneTime() const { return time_ - sceneStart_; }
    uint64_t frameCount() const { return frame_; }

    // Scenes, by name or by their index in the order they were added.
    void addScene(std::string name, SceneBuilder builder);
    bool loadScene(std::string_view nameOrIndex);  // carried out at the start of the next frame
    bool loadScene(int index);
    const std::string& sceneName() const { return sceneName_; }
    int sceneIndex() const { return sceneIndex_; }
    bool sceneLoadPending() const { return pendingScene_ >= 0; }
    Node& canvas() { return *canvas_; }

    // The layout in use, chosen by the window's shape at the start of every
    // frame (before input, so a press is read in the layout it sees). A
    // switch resizes the canvas, moves the objects to their other places
    // and tells every component; nothing else of the scene changes.
    Orientation orientation() const { return orientation_; }
    Vec2 canvasSize() const { return canvasSizeFor(orientation_); }
    // The current scene's objects that the variants of its layouts place.
    LayoutVariants& layoutVariants() { return layoutVariants_; }

    // One frame, in the order documented above.
    void frame();
    // How long the loop may sleep after this frame, input aside: nothing
    // while anything moves, sounds, loads, is fetched, is held, or changed
    // on screen in this frame; else until the next timed routine or asked
    // wake, at most kLongestRest (per-frame hooks run at least that often),
    // or kLinkedRest while a match link is open.
    // A second: a table at rest then wakes twice a second, for its clock's
    // tick and the frame after that change.
    static constexpr double kLongestRest = 1.0;
    // The longest rest while linked to a match server.
    static constexpr double kLinkedRest = 0.05;
    double restSeconds() const;
    // A component whose drawing changes with time alone (a clock) asks for
    // the frame that shows the change; good for the current frame only.
    void wakeIn(double seconds);
    bool quitRequested() const { return quit_; }

    // Subsystems and services.
    RoutineScheduler& routines() { return routines_; }
    TweenSystem& tweens() { return tweens_; }
    ContactSystem& contacts() { return contacts_; }
    Input& input() { return input_; }
    Keyboard& keyboard() { return keyboard_; }
    Pictures& pictures() { return pictures_; }
    Platform& platform() { return *services_.platform; }
    // The store the game reads and writes: the persistent one, or while a
    // scene was built on a store of its own (see useSceneStore), that one.
    KeyValueStore& store() { return sceneStore_ ? *sceneStore_ : *services_.store; }
    KeyValueStore& persistentStore() { return *services_.store; }
    // For the scene being built: the game plays on `store` until the next
    // scene load, which drops it with every change made to it; the
    // persistent store is not touched meanwhile. A scene that must leave no
    // trace (a practice game) is built on a copy.
    void useSceneStore(std::unique_ptr<KeyValueStore> store) { sceneStore_ = std::move(store); }
    bool onSceneStore() const { return sceneStore_ != nullptr; }
    HttpClient* http() { return services_.http.get(); }
    Sounds& sounds() { return sounds_; }
    MatchTransport* match() { return services_.match.get(); }
    Random& random() { return random_; }
    Device& device() { return device_; }
    Inspector& inspector() { return inspector_; }
    Viewport viewport() const;
    bool headless() const { return headless_; }
    void setHeadless(bool h) { headless_ = h; }

    RoutineId startRoutine(Routine routine, Node::Handle owner);
    TweenId tween(Node& node, TweenProperty prop, Vec2 target, double duration,
                  std::function<void()> onComplete = {}, Ease ease = Ease::Linear);
    void scheduleDestroy(Node::Ptr node);

    // Opens an https address or one of the allowed app-link schemes; anything
    // else is refused with a log line. Never reaches a shell.
    bool openAddress(const std::string& url);
    static bool isAllowedAddress(const std::string& url);

    // Draws the current tree now and writes it as PNG.
    bool captureFrame(const std::string& file);

private:
    void carryOutSceneLoad();
    void followWindowShape();
    void switchLayout(Orientation o);
    void runComponents();
    void destroyPending();

    EngineServices services_;
    RoutineScheduler routines_;
    TweenSystem tweens_;
    ContactSystem contacts_;
    Input input_;
    Keyboard keyboard_;
    Pictures pictures_;
    Random random_;
    Device device_;
    Inspector inspector_;
    Sounds sounds_;
    DrawList drawList_;
    LayoutVariants layoutVariants_;
    Orientation orientation_ = Orientation::Portrait;

    std::vector<std::string> sceneNames_;
    std::vector<SceneBuilder> sceneBuilders_;
    Node::Ptr canvas_;
    std::string sceneName_;
    std::unique_ptr<KeyValueStore> sceneStore_;
    int sceneIndex_ = -1;
    int pendingScene_ = -1;
    std::vector<Node::Ptr> toDestroy_;
    std::vector<std::pair<Node*, Component*>> componentScratch_;

    double time_ = 0;
    double sceneStart_ = 0;
    uint64_t frame_ = 0;
    uint64_t shownHash_ = 0;
    uint64_t shownPictures_ = 0;
    bool shownChanged_ = true;
    double wakeIn_ = kLongestRest;
    bool quit_ = false;
    bool headless_ = false;
};

}  // namespace engine
