#pragma once
// One playing card on the table: a pressable node tagged "Card" with a
// contact area and a child picture "img_card" showing its face or its back.
#include <cstdint>
#include <string>

#include "engine/Contact.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "table/Suit.h"

namespace table {

class Card final : public engine::CopyableComponent<Card>, public engine::ContactListener {
public:
    std::string cardFront;  // picture ids
    std::string cardBack;
    Value cardValue = Value::A;
    Suit cardSuit = Suit::Diamond;
    int32_t cardRank = 0;
    engine::Node* actualParent = nullptr;  // the pile it belongs to, or is flying to
    engine::Node::Handle colliders;        // node of the contact area it touched last
    int32_t playerNo = 1;

    void awake() override { colliders.reset(); }

    void SetFront();
    void SetBack();
    bool isFaceUp() const;
    // Hangs the card on top of `pile`, keeping its place on screen.
    void SetBackToParent(engine::Node* pile);
    // The card flight: counts a move, slides to `target` (world units) and,
    // on landing, joins actualParent and has the game saved.
    void MoveCard(engine::Vec2 target);
    bool flying() const;

    // A card on its way lands where its pile now lies.
    void layoutChanged() override;

    void onContactEnter(engine::ContactArea& other) override;
    void onContactStay(engine::ContactArea& other) override;

    engine::Node* image() const;
    void setInteractable(bool on);
    bool interactable() const;
    void setContact(bool on);
    bool contactOn() const;
    void setTint(engine::Color c);
    void setLifted(bool lifted);
    static constexpr float kLiftedScale = 1.07f;

private:
    engine::Vec2 landingPlace(engine::Vec2 target) const;
    engine::Routine flight(engine::Vec2 target);
    engine::RoutineId flight_ = 0;
    engine::Vec2 flightTarget_;
};

// The card component of a node, or nullptr.
Card* cardOf(const engine::Node* node);

}  // namespace table
