#pragma once
// Turns a DrawList into pixels on one SDL renderer. Painted pictures and
// text are rasterised at the exact pixel size they cover and copied 1:1, so
// they stay sharp at any window size; those rasters, decoded images and
// fonts are cached (least recently used go first).
#include <compare>
#include <cstdint>
#include <set>
#include <string>

#include "engine/DrawList.h"
#include "engine/Input.h"
#include "engine/Pictures.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/LruCache.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/ShapeMesh.h"

namespace engine {

class FrameDrawer {
public:
    static constexpr std::size_t kPaintedCapacity = 200;
    static constexpr std::size_t kTextCapacity = 256;
    static constexpr std::size_t kDecodedCapacity = 64;
    // The glow of a marked picture: how far it reaches out, and the solid
    // band along its edge, in canvas units.
    static constexpr float kGlowSpread = 9;
    static constexpr float kGlowEdge = 4;

    FrameDrawer(SDL_Renderer* renderer, FontCache& fonts);

    // Draws the frame over the renderer's whole output (not presented).
    void draw(const DrawList& frame, const Pictures& pictures);
    // Textures die with their renderer's device; drop them all.
    void forgetTextures();

private:
    struct PaintedKey {
        std::string id;
        uint64_t version;
        int w, h;
        auto operator<=>(const PaintedKey&) const = default;
    };
    struct DecodedKey {
        std::string id;
        uint64_t version;
        auto operator<=>(const DecodedKey&) const = default;
    };
    struct TextKey {
        std::string text;
        int pixelSize;
        bool bold;
        int wrapWidth;
        Align align;
        auto operator<=>(const TextKey&) const = default;
    };

    void drawImage(const DrawItem& item, const Pictures& pictures);
    void drawShadow(const DrawItem& item, PixelBox box);
    void drawPanel(const DrawItem& item, PixelBox box);
    bool coversCanvas(const DrawItem& item) const;
    void drawText(const DrawItem& item);
    void setClip(const DrawItem& item);
    void copy(SDL_Texture* t, const SDL_Rect& dst, bool upsideDown);
    static bool glows(const DrawItem& item);
    void drawGlowing(const DrawItem& item, SDL_Texture* t, const SDL_Rect& dst);

    SDL_Texture* paintedTexture(const std::string& id, const Pictures::Entry& e, int w, int h);
    SDL_Texture* decodedTexture(const std::string& id, const Pictures::Entry& e);
    SDL_Texture* textTexture(const TextKey& key);
    TexturePtr upload(SDL_Surface* s);
    void reportOnce(const std::string& id, const std::string& line);

    PixelBox toPixels(const Rect& r) const;
    SDL_Rect toPixelRect(const Rect& r) const;

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    Viewport viewport_;
    bool clipping_ = false;
    ShapeMesh mesh_;
    LruCache<PaintedKey, TexturePtr> painted_{kPaintedCapacity};
    LruCache<DecodedKey, TexturePtr> decoded_{kDecodedCapacity};
    LruCache<TextKey, TexturePtr> texts_{kTextCapacity};
    std::set<std::string> reported_;
};

}  // namespace engine
