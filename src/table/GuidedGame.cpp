#include "table/GuidedGame.h"

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Ui.h"
#include "table/Card.h"
#include "table/GameManager.h"
#include "table/GuidedDeal.h"
#include "table/GuidedSteps.h"
#include "table/OverlayFrame.h"
#include "table/Piles.h"
#include "table/PlacementRules.h"

namespace table {

namespace {

using Kind = GuidedStep::Kind;

constexpr engine::Color kGold{0.98f, 0.80f, 0.24f, 1};
const FrameStyle kStepFrame{withAlpha(kGold, 0.16f), kGold, 6, 10, 14};
constexpr engine::Color kLineColour = engine::Color::rgb(244, 233, 200);
constexpr engine::Color kRefusalColour = engine::Color::rgb(255, 170, 120);

bool french() { return engine::Engine::get().device().isFrench(); }

}  // namespace

void playOnACopyOfTheStore(engine::Engine& eng) {
    auto copy = eng.persistentStore().memoryCopy();
    copy->setInt("isSolo", 1);
    copy->setInt("LoadSolo", 1);
    copy->setInt("hasSaveNew1", 0);
    eng.useSceneStore(std::move(copy));
}

void GuidedGame::bind(engine::Node& canvas, GameManager& gm, const std::string& file) {
    gm_ = &gm;
    engine::Node& layer = engine::LayoutLoader::require(canvas, "guideFrames", file);
    for (int i = 0; i < 2; ++i) frames_[i] = addOverlayFrame(layer, "img_guideFrame" + std::to_string(i));
    line_ = engine::LayoutLoader::require(canvas, "txt_guideStep", file).get<engine::Text>();
    count_ = engine::LayoutLoader::require(canvas, "txt_guideCount", file).get<engine::Text>();
    if (!line_ || !count_) throw engine::LayoutError(file + ": txt_guideStep and txt_guideCount need a text");
    // The banner and the frames lie over the cards but under the fault panel
    // and everything above it, which the lesson asks the person to press.
    engine::Node& banner = engine::LayoutLoader::require(canvas, "panel_guide", file);
    banner_ = &banner;
    bannerY_ = banner.position().y;
    for (engine::Node* n : {&layer, &banner})
        if (gm.panel_quandel && n->parent() == gm.panel_quandel->parent()) n->setSiblingIndex(gm.panel_quandel->siblingIndex());
    gm.arrangeDeck = arrangeGuidedDeck;
    gm.mayPickUp = [this](const Card& c) { return mayPickUp(c); };
    gm.mayPlace = [this](const Card& c, const engine::Node& s, const engine::Node& d) { return mayPlace(c, s, d); };
    gm.mayPass = [this] { return mayPass(); };
}

void GuidedGame::onDestroy() {
    if (GameManager::instance != gm_ || !gm_) return;
    gm_->mayPickUp = nullptr;
    gm_->mayPlace = nullptr;
    gm_->mayPass = nullptr;
}

const GuidedStep& GuidedGame::step() const { return guidedSteps()[index_]; }

engine::Node* GuidedGame::pile(const char* name) const { return *name ? gm_->pileNamed(name) : nullptr; }

void GuidedGame::begin(std::size_t index) {
    index_ = index;
    sawComputer_ = false;
    // A card already held from the step's pile has left it: it is the one.
    engine::Node* from = pile(step().from);
    Card* held = gm_->cardToMove;
    Card* top = held && from && held->actualParent == from ? held : from ? topCard(*from) : nullptr;
    stepCard_ = top ? top->node()->handle() : engine::Node::Handle{};
}

// Steps wait for the deal to end and for every card to land, so the table
// the next line speaks of is the one the person sees.
void GuidedGame::update() {
    catchUp();
    showStep();
    showFrames();
    keepBannerClearOfThePanel();
}

// The fault panel takes the top or the bottom of the table, wherever it
// hides no card of the fault; the banner then goes to the other half, so the
// step's line stays readable beside it.
void GuidedGame::keepBannerClearOfThePanel() {
    engine::Node* box = gm_ && gm_->panelShown(gm_->panel_quandel) ? gm_->panel_quandel->child(0) : nullptr;
    const bool panelAbove = box && box->worldPosition().y > 0;
    banner_->setPosition({banner_->position().x, panelAbove ? -bannerY_ : bannerY_});
}

// Also run by the gates: a press in the frame a step ends is judged by the
// step that follows, whichever component the engine updates first.
void GuidedGame::catchUp() {
    if (!gm_ || gm_->dealing()) return;
    if (!started_) {
        started_ = true;
        begin(0);
    }
    while (index_ + 1 < guidedSteps().size() && stepDone()) begin(index_ + 1);
}

bool GuidedGame::stepDone() {
    const GuidedStep& s = step();
    const bool landed = !gm_->anyCardFlying();
    switch (s.kind) {
        case Kind::Move: {
            Card* c = cardOf(stepCard_.lock().get());
            return c && landed && c->actualParent == pile(s.to) && c != gm_->cardToMove;
        }
        case Kind::TurnHand: {
            // Turned by a tap, or by picking it up (a held hand card shows its face).
            Card* held = gm_->cardToMove;
            Card* top = held && held->actualParent == gm_->hand1 ? held : topCard(*gm_->hand1);
            return top && top->isFaceUp() && landed;
        }
        case Kind::Watch:
            if (gm_->playerNo == 2) sawComputer_ = true;
            return sawComputer_ && gm_->playerNo == 1 && landed && !gm_->turnChangePending();
        case Kind::Fault:
            return gm_->panelShown(gm_->panel_quandel);
        case Kind::ClosePanel:
            return !gm_->panelShown(gm_->panel_quandel);
        case Kind::Done:
            return false;
    }
    return false;
}

bool GuidedGame::mayPickUp(const Card& c) {
    catchUp();
    const GuidedStep& s = step();
    bool ok = false;
    switch (s.kind) {
        case Kind::Move:
        case Kind::Fault:
        case Kind::TurnHand: {
            engine::Node* from = pile(s.from);
            ok = from && topCard(*from) == &c;
            break;
        }
        case Kind::Done:
            return true;
        default:
            ok = false;
    }
    if (!ok) refuse();
    return ok;
}

bool GuidedGame::mayPlace(const Card& c, const engine::Node& source, const engine::Node& destination) {
    catchUp();
    const GuidedStep& s = step();
    if (s.kind == Kind::Done) return true;
    bool ok = false;
    if (s.kind == Kind::Move || s.kind == Kind::Fault) {
        engine::Node* to = pile(s.to);
        ok = &source == pile(s.from) &&
             (&destination == to || landingPile(*gm_, c, const_cast<engine::Node*>(&destination)) == to);
    }
    if (!ok) refuse();
    return ok;
}

bool GuidedGame::mayPass() {
    catchUp();
    return step().kind == Kind::Done;
}

void GuidedGame::refuse() { refusedUntil_ = engine::Engine::get().time() + kRefusalSeconds; }

void GuidedGame::showStep() {
    const bool fr = french();
    const bool refused = engine::Engine::get().time() < refusedUntil_;
    line_->text = refused ? guidedRefusalText(fr) : step().line(fr);
    line_->color = refused ? kRefusalColour : kLineColour;
    const std::size_t lessons = guidedSteps().size() - 1;  // the last step only says the lesson is over
    count_->text = index_ < lessons ? std::to_string(index_ + 1) + "/" + std::to_string(lessons) : "\u2713";
}

void GuidedGame::showFrames() {
    const GuidedStep& s = step();
    engine::Node* piles[2] = {pile(s.from), pile(s.to)};
    if (s.kind == Kind::ClosePanel || s.kind == Kind::Done) piles[0] = piles[1] = nullptr;
    for (int i = 0; i < 2; ++i) {
        if (piles[i]) showOverlayFrame(*frames_[i], restingRect(*piles[i]), kStepFrame);
        else frames_[i]->setActive(false);
    }
}

}  // namespace table
