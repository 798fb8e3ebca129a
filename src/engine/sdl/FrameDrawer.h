#pragma once
// Turns a DrawList into pixels on one SDL renderer. Painted pictures and
// text are rasterised at the exact pixel size they cover and copied 1:1, so
// they stay sharp at any window size; those rasters, decoded images and
// fonts are cached (least recently used go first), within a count and a
// byte budget each. After a rest with nothing drawn the rasters are let go:
// the window keeps their pixels, and what a later change repaints is
// rasterised again.
//
// What the last frame drew is kept: the software renderer's window surface
// keeps its pixels between presents, and an accelerated renderer draws into
// a texture of its own that is copied out. A new frame is compared with the
// last one item by item, and only the regions of the items that changed
// (where they were and where they are) are painted again, every item that
// reaches into them drawn over the background in order, clipped to them.
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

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
    // Each card face at a 4K window weighs about 0.45 MiB, its largest text 3 MiB.
    static constexpr std::size_t kPaintedBytes = 64u << 20;
    static constexpr std::size_t kTextBytes = 32u << 20;
    static constexpr std::size_t kDecodedBytes = 32u << 20;
    // A lifted card's shadow at a 4K window weighs about 1 MiB.
    static constexpr std::size_t kShadowCapacity = 16;
    static constexpr std::size_t kShadowBytes = 16u << 20;
    // Rounded or bordered panels: a pile's slot at a 4K window weighs 0.45 MiB.
    static constexpr std::size_t kShapeCapacity = 64;
    static constexpr std::size_t kShapeBytes = 32u << 20;
    // Larger panels are drawn from their shapes: a pile's slot at a 4K window
    // is about 110,000 pixels, the table's felt 30 times that.
    static constexpr std::int64_t kShapeRasterPixels = 512 * 512;
    // The glow of a marked picture: how far it reaches out, and the solid
    // band along its edge, in canvas units.
    static constexpr float kGlowSpread = 9;
    static constexpr float kGlowEdge = 4;

    FrameDrawer(SDL_Renderer* renderer, FontCache& fonts);

    // Past this share of the window, changed regions are drawn as one frame.
    static constexpr double kMostPartial = 0.6;
    // A frame that differs by more items than this is drawn whole.
    static constexpr std::size_t kMostChangedItems = 96;

    // Leaves the frame on the renderer's output (not presented).
    void draw(const DrawList& frame, const Pictures& pictures);
    // The next draw paints everything: the output's pixels were lost.
    void redrawAll() { shown_ = false; }
    // Textures die with their renderer's device; drop them all.
    void forgetTextures();
    // Drops the painted and text rasters, which grow with the window's size;
    // the output keeps the pixels they gave.
    void letGoOfRasters();
    // The bytes of pixels the caches hold (for tests and figures).
    std::size_t cachedBytes() const {
        return painted_.bytes() + decoded_.bytes() + texts_.bytes() + shadows_.bytes() + shapes_.bytes();
    }
    // How many pixels the last draw painted (for tests and figures).
    long long lastPaintedPixels() const { return lastPainted_; }
    // The rectangles the last draw painted; none when it drew the output whole.
    const std::optional<std::vector<SDL_Rect>>& lastRegions() const { return lastRegions_; }
    // The opaque colour the last frame shows in its letterbox bars: the
    // background under every plain backdrop that covers the canvas (the
    // felt, a popup's dimming layer). A page around the window takes it.
    Color edgeColor() const { return edgeColor_; }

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

    // A drop shadow in whole pixels, relative to its item's pixel rect.
    struct ShadowKey {
        int w, h;          // the item's pixel size
        int near, far;     // each layer's offset down-right
        float radius, nearBlur, farBlur;
        int nearAlpha, farAlpha;
        auto operator<=>(const ShadowKey&) const = default;
    };
    // A panel's fill, or its border when `border` > 0, in pixels.
    struct ShapeKey {
        int w, h;
        float radius, border;
        Uint8 r, g, b, a;
        auto operator<=>(const ShapeKey&) const = default;
    };
    struct ShadowPlace {
        ShadowKey key;
        SDL_Rect dst;  // the raster's place in the window
        int margin;    // its room around the shadow's boxes
    };

    struct TextPlace {
        SDL_Texture* texture = nullptr;
        SDL_Rect dst{};
    };

    bool startTarget(int w, int h);
    void finishTarget();
    std::optional<std::vector<SDL_Rect>> changedRegions(const std::vector<uint64_t>& keys,
                                                        const std::vector<SDL_Rect>& reach) const;
    void drawRegion(const DrawList& frame, const Pictures& pictures, const std::vector<SDL_Rect>& reach,
                    const SDL_Rect* region);
    std::vector<uint64_t> keysOf(const DrawList& frame, const Pictures& pictures) const;
    SDL_Rect reachOf(const DrawItem& item);
    TextPlace placeText(const DrawItem& item);
    void applyClip(const SDL_Rect* r);

    void drawImage(const DrawItem& item, const Pictures& pictures);
    void drawShadow(const DrawItem& item);
    ShadowPlace placeShadow(const DrawItem& item) const;
    SDL_Texture* shadowTexture(const ShadowPlace& place);
    SDL_Texture* shapeTexture(const ShapeKey& key);
    TexturePtr rasterise(int w, int h, SDL_BlendMode mode, const std::function<void(ShapeMesh&)>& paint);
    void drawPanel(const DrawItem& item, PixelBox box);
    bool coversCanvas(const DrawItem& item) const;
    static void blendOnto(Color& under, const Color& over);
    void drawText(const DrawItem& item);
    bool setClip(const DrawItem& item);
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
    SDL_Rect applied_{};
    const SDL_Rect* region_ = nullptr;  // the changed region being drawn; null for all

    // The software renderer's output keeps its pixels; others draw into layer_.
    bool outputKeeps_ = false;
    TexturePtr layer_;
    int layerW_ = 0, layerH_ = 0;
    bool shown_ = false;
    int shownW_ = 0, shownH_ = 0;
    Color shownBackground_;
    std::vector<uint64_t> shownKeys_;
    std::vector<SDL_Rect> shownReach_;
    long long lastPainted_ = 0;
    std::optional<std::vector<SDL_Rect>> lastRegions_;

    ShapeMesh mesh_;
    LruCache<PaintedKey, TexturePtr> painted_{kPaintedCapacity, kPaintedBytes};
    LruCache<DecodedKey, TexturePtr> decoded_{kDecodedCapacity, kDecodedBytes};
    LruCache<TextKey, TexturePtr> texts_{kTextCapacity, kTextBytes};
    LruCache<ShadowKey, TexturePtr> shadows_{kShadowCapacity, kShadowBytes};
    LruCache<ShapeKey, TexturePtr> shapes_{kShapeCapacity, kShapeBytes};
    std::set<std::string> reported_;
    Color edgeColor_ = Color::black();
};

}  // namespace engine
