/*
 * Words the store's health as a two-line notice in French or English. The reason is shortened
 * first, then the kind of trouble picks the sentence around it; a store that keeps everything
 * falls through to the empty text.
 */
#include "menus/StoreNotice.h"

namespace menus {

namespace {

// The system's words can run long; the notice has room for two lines of them.
std::string shortened(const std::string& reason) {
    // Counted in bytes of the string: a reason of 90 stays whole, one of 91 becomes its first 90
    // plus three dots.
    constexpr size_t kLongest = 90;
    return reason.size() <= kLongest ? reason : reason.substr(0, kLongest) + "...";
}

}  // namespace

std::string storeNotice(const engine::StoreHealth& health, bool french) {
    const std::string why = shortened(health.reason);
    switch (health.kind) {
    case engine::StoreHealth::NotKept:
        return french ? "Rien ne sera conservé : " + why +
                            ".\nVous pouvez jouer, mais parties et statistiques seront perdues en quittant."
                      : "Nothing will be kept: " + why + ".\nYou can play, but games and statistics are lost when you quit.";
    case engine::StoreHealth::Retrying:
        return french ? "Enregistrement impossible pour l'instant : " + why +
                            ".\nLe jeu garde votre partie et l'enregistrera dès que possible."
                      : "Cannot save for now: " + why + ".\nThe game keeps your progress and saves it as soon as it can.";
    case engine::StoreHealth::Kept:
        break;
    }
    return "";
}

}  // namespace menus
