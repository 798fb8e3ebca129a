/*
 * Builds the French or English win message around the iOS page address and an Android one that
 * storePageUrl derives from kPackageId.
 */
#include "menus/ShareText.h"

#include "menus/StorePage.h"

namespace menus {

std::string shareText(bool french) {
    const std::string ios = kIosPageUrl;
    const std::string android = storePageUrl(kPackageId);
    if (french) return "Hey, je viens juste de gagner une partie de Quandel! Viens voir ça " + ios + " ou " + android;
    return "Hey, I just won a Quandel game! Check this out! " + ios + " or " + android;
}

}  // namespace menus
