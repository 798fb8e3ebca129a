/*
 * Ties handler names to member functions of CrossPromotion and registers them. An entry keeps the
 * member pointer and looks up the carousel when it is pressed, so it holds no pointer to one that
 * may since have been destroyed.
 */
#include "promotion/CarouselHandlers.h"

#include "engine/Layout.h"
#include "promotion/CrossPromotion.h"

namespace promotion {

void addCarouselHandlers(engine::HandlerRegistry& handlers) {
    struct Named {
        const char* name;
        void (CrossPromotion::*press)();
    };
    static constexpr Named kHandlers[] = {
        {"pressLeft", &CrossPromotion::pressLeft},
        {"pressCenter", &CrossPromotion::pressCenter},
        {"pressRight", &CrossPromotion::pressRight},
        {"pressLeftDefault", &CrossPromotion::pressLeftDefault},
        {"pressCenterDefault", &CrossPromotion::pressCenterDefault},
        {"pressRightDefault", &CrossPromotion::pressRightDefault},
        {"_likeButton", &CrossPromotion::_likeButton},
        {"_tweetButton", &CrossPromotion::_tweetButton},
    };
    for (const Named& handler : kHandlers)
        handlers.add(handler.name, [press = handler.press](const engine::HandlerArg&) {
            // The carousel clears `instance` when it is destroyed, hence the test at each press.
            if (CrossPromotion* carousel = CrossPromotion::instance) (carousel->*press)();
        });
}

}  // namespace promotion
