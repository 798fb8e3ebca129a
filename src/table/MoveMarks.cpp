#include "table/MoveMarks.h"

#include <algorithm>

#include "engine/Engine.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/OverlayFrame.h"
#include "table/Timing.h"

namespace table {

namespace {

// A cool blue, apart from the gold of the person's own drop targets, that
// reads on the felt and around a white card alike.
constexpr engine::Color kRing{0.48f, 0.85f, 1.0f, 1};

float easeOut(float t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

void MoveMarks::start() {
    if (GameManager* gm = GameManager::instance)
        gm->onComputerMove = [this](Card& c, const engine::Rect& from) { markComputerMove(c, from); };
}

engine::Node* MoveMarks::freeFrame() {
    for (engine::Node* f : frames_)
        if (std::none_of(marks_.begin(), marks_.end(), [f](const Mark& m) { return m.frame == f; })) return f;
    frames_.push_back(addOverlayFrame(*node(), "img_moveMark" + std::to_string(frames_.size())));
    return frames_.back();
}

void MoveMarks::markComputerMove(Card& card, const engine::Rect& from) {
    double now = engine::Engine::get().time();
    marks_.push_back({freeFrame(), {}, from, now, false});
    marks_.push_back({freeFrame(), card.node()->handle(), from, now, true});
}

// The ring waits for the flight to land, then widens and fades.
bool MoveMarks::showRing(Mark& m, double now) {
    auto card = m.card.lock();
    double t = (now - m.start - timing::kCardFlight) / kRingSeconds;
    if (!card || t >= 1) return false;
    if (t < 0) return true;
    // Bright at first, then widening as it fades.
    float k = easeOut(static_cast<float>(t));
    float alpha = 1 - static_cast<float>(t * t);
    FrameStyle style{withAlpha(kRing, 0.12f * alpha), withAlpha(kRing, alpha), 5, 5 + 12 * k, 14 + 6 * k};
    showOverlayFrame(*m.frame, card->worldRect(), style);
    return true;
}

bool MoveMarks::showSource(Mark& m, double now) {
    double t = (now - m.start) / kSourceSeconds;
    if (t >= 1) return false;
    float alpha = 1 - static_cast<float>(t * t);
    FrameStyle style{withAlpha(kRing, 0.25f * alpha), withAlpha(kRing, 0.85f * alpha), 4, 4, 12};
    showOverlayFrame(*m.frame, m.from, style);
    return true;
}

// A source mark outlines where a card was, which the other layout puts
// elsewhere; the rings follow their cards and stay.
void MoveMarks::layoutChanged() {
    marks_.erase(std::remove_if(marks_.begin(), marks_.end(), [](const Mark& m) { return !m.ring; }), marks_.end());
}

void MoveMarks::update() {
    double now = engine::Engine::get().time();
    for (engine::Node* f : frames_) f->setActive(false);
    marks_.erase(std::remove_if(marks_.begin(), marks_.end(),
                                [&](Mark& m) { return !(m.ring ? showRing(m, now) : showSource(m, now)); }),
                 marks_.end());
}

int MoveMarks::ringsShown() const {
    return static_cast<int>(std::count_if(marks_.begin(), marks_.end(), [](const Mark& m) {
        return m.ring && m.frame->activeSelf();
    }));
}

int MoveMarks::sourceMarksShown() const {
    return static_cast<int>(std::count_if(marks_.begin(), marks_.end(), [](const Mark& m) {
        return !m.ring && m.frame->activeSelf();
    }));
}

}  // namespace table
