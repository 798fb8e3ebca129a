#pragma once
// The headless driver: runs a script of commands against the live game, one
// command per line, '#' starts a comment. See the README for the commands.
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Node;
}

namespace app {

class ScriptDriver {
public:
    // The bounds of the commands' numbers: a script waits at most one virtual
    // hour at a time, and points at most this far from the canvas's centre.
    static constexpr double kMostWaitSeconds = 3600;
    static constexpr double kMostFrames = kMostWaitSeconds * 60;
    static constexpr double kMostCoordinate = 100000;
    // `idle` gives up when the game is still busy after this many seconds of
    // its clock (a whole turn of the computer takes far less).
    static constexpr double kMostIdleSeconds = 600;

    // `runFrame` advances the game by one frame (and paces it in a window).
    ScriptDriver(engine::Engine& engine, std::function<void()> runFrame);

    // Executes lines as they arrive; returns the exit status (0, or 2 after
    // an error line on stderr).
    int run(std::istream& in);

    // One command; throws ScriptError.
    void execute(const std::string& line);

    // What `tap TARGET` and `drag FROM TO` aim at; throw ScriptError.
    engine::Node* findTarget(const std::string& target);
    engine::Node* dragPoint(const std::string& pile);

private:
    void frames(long n);
    void waitSeconds(double s);
    // Runs frames until nothing moves (and, if asked, until no player has
    // moves still to come, such as the computer during its turn).
    void idle(bool forMovesToCome);
    void tap(const std::string& target);
    // `untilQuiet` runs on until nothing flies and no turn change waits.
    void drag(const std::string& from, const std::string& to, bool untilQuiet);
    void press(float x, float y);
    void move(float x, float y);
    void release();

    engine::Engine& engine_;
    std::function<void()> runFrame_;
    float pointerX_ = 0, pointerY_ = 0;
    bool quit_ = false;
};

}  // namespace app
