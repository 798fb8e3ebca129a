#include "engine/sdl/FrameDrawer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SequenceDiff.h"
#include "engine/sdl/ImageDecode.h"
#include "engine/sdl/SdlColor.h"
#include "engine/sdl/SdlPainter.h"

namespace engine {

namespace {

// Larger rasters than this are a layout mistake, not something to allocate.
constexpr int kMaxRaster = 8192;

bool sane(int w, int h) { return w > 0 && h > 0 && w <= kMaxRaster && h <= kMaxRaster; }

// What a texture's pixels weigh, at four bytes each; 0 for none.
std::size_t pixelBytes(SDL_Texture* t) {
    int w = 0, h = 0;
    if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
    return std::size_t(w) * std::size_t(h) * 4;
}

int alignedOffset(int room, int size, int where) {  // where: 0 start, 1 centre, 2 end
    return where == 0 ? 0 : where == 2 ? room - size : (room - size) / 2;
}

bool sameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

SDL_Rect grown(SDL_Rect r, int d) { return {r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d}; }

SDL_Rect intersection(SDL_Rect a, SDL_Rect b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

SDL_Rect bounds(SDL_Rect a, SDL_Rect b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

long long areaOf(const SDL_Rect& r) { return (long long)r.w * r.h; }

// Two regions become one when that paints little more than both; past a
// handful, one around them all.
constexpr long long kMergeSlack = 64 * 64;
constexpr std::size_t kMostRegions = 12;

std::vector<SDL_Rect> mergedRegions(const std::vector<SDL_Rect>& rects, SDL_Rect window) {
    std::vector<SDL_Rect> out;
    for (SDL_Rect r : rects) {
        r = intersection(r, window);
        if (r.w > 0 && r.h > 0) out.push_back(r);
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < out.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < out.size() && !merged; ++j) {
                SDL_Rect u = bounds(out[i], out[j]);
                if (areaOf(u) > areaOf(out[i]) + areaOf(out[j]) + kMergeSlack) continue;
                out[i] = u;
                out.erase(out.begin() + std::ptrdiff_t(j));
                merged = true;
            }
    }
    if (out.size() > kMostRegions) {
        SDL_Rect all = out.front();
        for (const SDL_Rect& r : out) all = bounds(all, r);
        out = {all};
    }
    return out;
}

}  // namespace

FrameDrawer::FrameDrawer(SDL_Renderer* renderer, FontCache& fonts) : renderer_(renderer), fonts_(fonts) {
    SDL_RendererInfo info{};
    outputKeeps_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void FrameDrawer::letGoOfRasters() {
    painted_.clear();
    texts_.clear();
    shadows_.clear();
    shapes_.clear();
}

void FrameDrawer::forgetTextures() {
    painted_.clear();
    decoded_.clear();
    texts_.clear();
    shadows_.clear();
    shapes_.clear();
    layer_.reset();
    shown_ = false;
}

PixelBox FrameDrawer::toPixels(const Rect& r) const {
    Vec2 topLeft = viewport_.toWindow({r.left(), r.top()});
    float s = viewport_.scale();
    return {topLeft.x, topLeft.y, r.size.x * s, r.size.y * s};
}

// Whole pixels, so rasters made at this size are copied without resampling.
SDL_Rect FrameDrawer::toPixelRect(const Rect& r) const {
    PixelBox b = toPixels(r);
    int x0 = int(std::lround(b.x)), y0 = int(std::lround(b.y));
    int x1 = int(std::lround(b.x + b.w)), y1 = int(std::lround(b.y + b.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

void FrameDrawer::draw(const DrawList& frame, const Pictures& pictures) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    viewport_.windowSize = {float(w), float(h)};
    viewport_.canvasSize = frame.canvasSize;

    edgeColor_ = {frame.background.r, frame.background.g, frame.background.b, 1};
    for (const DrawItem& item : frame.items)
        if (item.kind == DrawItem::Kind::Image && item.picture.empty() && coversCanvas(item)) blendOnto(edgeColor_, item.color);

    std::vector<uint64_t> keys = keysOf(frame, pictures);
    std::vector<SDL_Rect> reach;
    reach.reserve(frame.items.size());
    for (const DrawItem& item : frame.items) reach.push_back(reachOf(item));

    const bool kept = startTarget(w, h) && sameColor(frame.background, shownBackground_);
    std::optional<std::vector<SDL_Rect>> regions;
    if (kept) regions = changedRegions(keys, reach);
    lastPainted_ = 0;
    if (!regions) {
        drawRegion(frame, pictures, reach, nullptr);
        lastPainted_ = (long long)w * h;
    } else {
        for (const SDL_Rect& r : *regions) {
            drawRegion(frame, pictures, reach, &r);
            lastPainted_ += areaOf(r);
        }
    }
    finishTarget();
    lastRegions_ = std::move(regions);

    shown_ = outputKeeps_ || layer_;
    shownW_ = w, shownH_ = h;
    shownBackground_ = frame.background;
    shownKeys_ = std::move(keys);
    shownReach_ = std::move(reach);
}

// Whether what the last draw left is still there to build on; an
// accelerated renderer draws into its layer from here to finishTarget().
bool FrameDrawer::startTarget(int w, int h) {
    if (outputKeeps_) return shown_ && shownW_ == w && shownH_ == h;
    if (!layer_ || layerW_ != w || layerH_ != h) {
        shown_ = false;
        layer_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        layerW_ = w, layerH_ = h;
        if (!layer_) reportOnce("layer", std::string("no drawing layer; every frame is drawn whole: ") + SDL_GetError());
    }
    if (layer_ && SDL_SetRenderTarget(renderer_, layer_.get()) != 0) layer_.reset();
    return layer_ && shown_;
}

void FrameDrawer::finishTarget() {
    applyClip(nullptr);
    if (!layer_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(layer_.get(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, layer_.get(), nullptr, nullptr);
}

// The regions where this frame's pixels differ from the last one's, or
// nothing when drawing it whole is as cheap.
std::optional<std::vector<SDL_Rect>> FrameDrawer::changedRegions(const std::vector<uint64_t>& keys,
                                                                 const std::vector<SDL_Rect>& reach) const {
    SequenceDiff diff = diffSequences(shownKeys_, keys, kMostChangedItems);
    if (diff.tooLong) return std::nullopt;
    std::vector<SDL_Rect> rects;
    for (std::size_t i : diff.removed) rects.push_back(shownReach_[i]);
    for (std::size_t i : diff.added) rects.push_back(reach[i]);
    rects = mergedRegions(std::move(rects), SDL_Rect{0, 0, shownW_, shownH_});
    double area = 0;
    for (const SDL_Rect& r : rects) area += double(areaOf(r));
    if (area > kMostPartial * shownW_ * shownH_) return std::nullopt;
    return rects;
}

// The background, then every item that reaches into `region` (all, when
// null) in order, clipped to it.
void FrameDrawer::drawRegion(const DrawList& frame, const Pictures& pictures, const std::vector<SDL_Rect>& reach,
                             const SDL_Rect* region) {
    region_ = region;
    applyClip(region);
    SDL_Color bg = toSdlColor(frame.background);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    if (region)
        SDL_RenderFillRect(renderer_, region);
    else
        SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    for (std::size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (region && !SDL_HasIntersection(&reach[i], region)) continue;
        if (!setClip(item)) continue;
        if (item.kind == DrawItem::Kind::Image)
            drawImage(item, pictures);
        else
            drawText(item);
    }
    region_ = nullptr;
    applyClip(nullptr);
}

std::vector<uint64_t> FrameDrawer::keysOf(const DrawList& frame, const Pictures& pictures) const {
    std::vector<uint64_t> keys;
    keys.reserve(frame.items.size());
    for (const DrawItem& item : frame.items) {
        uint64_t key = drawItemHash(item);
        if (!item.picture.empty()) {
            const Pictures::Entry* e = pictures.find(item.picture);
            key ^= (e ? e->version : 0) * 0x9E3779B97F4A7C15ull;
        }
        keys.push_back(key);
    }
    return keys;
}

// Every pixel the item may touch: its box, with room for a shadow, a glow
// and the soft edge of shapes; a text's raster where it lands.
SDL_Rect FrameDrawer::reachOf(const DrawItem& item) {
    SDL_Rect r{0, 0, 0, 0};
    if (item.kind == DrawItem::Kind::Text) {
        TextPlace place = placeText(item);
        if (place.texture) r = grown(place.dst, 1);
    } else if (coversCanvas(item)) {
        r = {0, 0, int(viewport_.windowSize.x), int(viewport_.windowSize.y)};
    } else {
        const float s = viewport_.scale();
        float pad = 2;
        if (glows(item)) pad = std::max(pad, kGlowSpread * 1.8f * s + 2);
        r = grown(toPixelRect(item.rect), int(std::ceil(pad)));
        if (item.lift > 0) r = bounds(r, placeShadow(item).dst);
    }
    if (item.clipped) r = intersection(r, toPixelRect(item.clip));
    return r;
}

void FrameDrawer::applyClip(const SDL_Rect* r) {
    if (!r) {
        if (clipping_) SDL_RenderSetClipRect(renderer_, nullptr);
        clipping_ = false;
        return;
    }
    if (clipping_ && SDL_RectEquals(r, &applied_)) return;
    SDL_RenderSetClipRect(renderer_, r);
    applied_ = *r;
    clipping_ = true;
}

// False when nothing of the item can show.
bool FrameDrawer::setClip(const DrawItem& item) {
    if (!item.clipped) {
        applyClip(region_);
        return true;
    }
    SDL_Rect r = toPixelRect(item.clip);
    if (region_) r = intersection(r, *region_);
    if (r.w <= 0 || r.h <= 0) return false;
    applyClip(&r);
    return true;
}

void FrameDrawer::drawImage(const DrawItem& item, const Pictures& pictures) {
    PixelBox box = toPixels(item.rect);
    if (item.lift > 0) drawShadow(item);
    if (item.picture.empty()) return drawPanel(item, box);

    const Pictures::Entry* entry = pictures.find(item.picture);
    if (!entry) return reportOnce(item.picture, "no picture named '" + item.picture + "'; drawing nothing");
    SDL_Rect dst = toPixelRect(item.rect);
    if (dst.w <= 0 || dst.h <= 0) return;
    SDL_Texture* t = entry->kind == Pictures::Entry::Kind::Painted ? paintedTexture(item.picture, *entry, dst.w, dst.h)
                                                                    : decodedTexture(item.picture, *entry);
    if (!t) return;
    if (glows(item)) return drawGlowing(item, t, dst);
    tintTexture(t, item.color);
    copy(t, dst, item.upsideDown);
}

bool FrameDrawer::glows(const DrawItem& item) {
    const Color& c = item.color;
    return item.tintAsGlow && (c.r < 0.999f || c.g < 0.999f || c.b < 0.999f);
}

// A wide soft halo behind the picture, the picture in its own colours, and a
// solid band of the tint along its edge, inside, where no index is drawn.
void FrameDrawer::drawGlowing(const DrawItem& item, SDL_Texture* t, const SDL_Rect& dst) {
    const float s = viewport_.scale();
    const float radius = std::min(dst.w, dst.h) * 0.08f;
    SDL_Color tint = toSdlColor(item.color);
    SDL_Color halo = tint;
    halo.a = toByte(0.85f * item.color.a);
    const float spread = kGlowSpread * s;
    PixelBox around{dst.x - spread, dst.y - spread, dst.w + 2 * spread, dst.h + 2 * spread};
    mesh_.softRoundRect(around, radius + spread, spread * 1.6f, halo);
    mesh_.draw(renderer_);
    tintTexture(t, {1, 1, 1, item.color.a});
    copy(t, dst, item.upsideDown);
    PixelBox edge{float(dst.x), float(dst.y), float(dst.w), float(dst.h)};
    mesh_.strokeRoundRect(edge, radius, std::max(2.0f, kGlowEdge * s), tint);
    mesh_.draw(renderer_);
}

void FrameDrawer::copy(SDL_Texture* t, const SDL_Rect& dst, bool upsideDown) {
    if (!upsideDown) {
        SDL_RenderCopy(renderer_, t, nullptr, &dst);
        return;
    }
    auto turned = static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);
    SDL_RenderCopyEx(renderer_, t, nullptr, &dst, 0, nullptr, turned);
}

// Two soft layers: a tight contact shadow and a wide, fainter one further
// down-right, both growing with the lift. In whole pixels from the item's
// pixel rect, so a card in flight keeps one raster of its shadow.
FrameDrawer::ShadowPlace FrameDrawer::placeShadow(const DrawItem& item) const {
    const float s = viewport_.scale();
    const float lift = std::min(item.lift, 1.0f);
    const SDL_Rect box = toPixelRect(item.rect);
    ShadowKey key{box.w, box.h, int(std::lround(item.lift * 3 * s)), int(std::lround(item.lift * 8 * s)),
                  item.cornerRadius > 0 ? item.cornerRadius * s : std::min(box.w, box.h) * 0.06f,
                  (3 + lift * 4) * s, (6 + lift * 14) * s, toByte(0.22f * item.color.a), toByte(0.20f * item.color.a)};
    const int margin = int(std::ceil(std::max(key.nearBlur, key.farBlur) / 2)) + 2;
    const int reach = std::max(key.near, key.far);
    return {key, SDL_Rect{box.x - margin, box.y - margin, box.w + 2 * margin + reach, box.h + 2 * margin + reach},
            margin};
}

// Black layers over clear pixels leave black with their combined coverage,
// so the raster blended once darkens as the two layers drawn in turn.
SDL_Texture* FrameDrawer::shadowTexture(const ShadowPlace& place) {
    const ShadowKey& k = place.key;
    if (TexturePtr* t = shadows_.find(k)) return t->get();
    TexturePtr t = rasterise(place.dst.w, place.dst.h, SDL_BLENDMODE_BLEND, [&](ShapeMesh& mesh) {
        auto layer = [&](int offset, float blur, int alpha) {
            PixelBox b{float(place.margin + offset), float(place.margin + offset), float(k.w), float(k.h)};
            mesh.softRoundRect(b, k.radius, blur, SDL_Color{0, 0, 0, Uint8(alpha)});
        };
        layer(k.near, k.nearBlur, k.nearAlpha);
        layer(k.far, k.farBlur, k.farAlpha);
    });
    const std::size_t bytes = pixelBytes(t.get());
    return shadows_.insert(k, std::move(t), bytes).get();
}

// Shapes painted into a clear surface of w x h pixels, blended as `mode`
// says, then uploaded; nullptr for a size the renderer cannot hold.
TexturePtr FrameDrawer::rasterise(int w, int h, SDL_BlendMode mode,
                                  const std::function<void(ShapeMesh&)>& paint) {
    if (!sane(w, h)) return nullptr;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr painter(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
    if (!painter) return nullptr;
    SDL_SetRenderDrawBlendMode(painter.get(), mode);
    ShapeMesh mesh;
    paint(mesh);
    mesh.draw(painter.get());
    SDL_RenderFlush(painter.get());
    painter.reset();
    return upload(surface.get());
}

void FrameDrawer::drawShadow(const DrawItem& item) {
    ShadowPlace place = placeShadow(item);
    if (SDL_Texture* t = shadowTexture(place)) SDL_RenderCopy(renderer_, t, nullptr, &place.dst);
}

// A plain backdrop as large as the canvas (the table's felt, a panel's
// dimming layer) reaches into the letterbox bars too: dimming the canvas
// alone would leave bright bars beside a modal panel.
void FrameDrawer::blendOnto(Color& under, const Color& over) {
    float a = std::clamp(over.a, 0.0f, 1.0f);
    under = {under.r + (over.r - under.r) * a, under.g + (over.g - under.g) * a, under.b + (over.b - under.b) * a, 1};
}

bool FrameDrawer::coversCanvas(const DrawItem& item) const {
    return !item.clipped && item.picture.empty() && item.cornerRadius <= 0 && item.borderWidth <= 0 &&
           item.rect.size.x >= viewport_.canvasSize.x - 0.5f && item.rect.size.y >= viewport_.canvasSize.y - 0.5f;
}

// A rounded or bordered panel is drawn in whole pixels: an opaque fill from
// its shapes (its middle is a plain rectangle fill, only its edge band is
// blended; a raster would blend all of it, and make a window-sized felt cold
// in the first frame), a translucent fill and a border from rasters made at
// their pixel size (their triangles, blended one by one, cost many times
// their area on the software renderer) unless the panel is large, where a
// raster mostly of clear pixels would hold megabytes for a thin border. The
// border goes on after the fill, as it would be blended over it.
void FrameDrawer::drawPanel(const DrawItem& item, PixelBox box) {
    float s = viewport_.scale();
    const bool bordered = item.borderWidth > 0 && item.borderColor.a > 0;
    if (coversCanvas(item) || (item.cornerRadius <= 0 && !bordered)) {
        if (coversCanvas(item)) box = {0, 0, viewport_.windowSize.x, viewport_.windowSize.y};
        mesh_.fillRoundRect(box, item.cornerRadius * s, toSdlColor(item.color));
        mesh_.draw(renderer_);
        return;
    }
    const SDL_Rect dst = toPixelRect(item.rect);
    if (dst.w <= 0 || dst.h <= 0) return;
    const PixelBox whole{float(dst.x), float(dst.y), float(dst.w), float(dst.h)};
    const bool rastered = std::int64_t(dst.w) * dst.h <= kShapeRasterPixels;
    auto part = [&](float border, Color c) {
        SDL_Color k = toSdlColor(c);
        if (!rastered) {
            border > 0 ? mesh_.strokeRoundRect(whole, item.cornerRadius * s, border, k)
                       : mesh_.fillRoundRect(whole, item.cornerRadius * s, k);
            mesh_.draw(renderer_);
        } else if (SDL_Texture* t = shapeTexture({dst.w, dst.h, item.cornerRadius * s, border, k.r, k.g, k.b, k.a})) {
            SDL_RenderCopy(renderer_, t, nullptr, &dst);
        }
    };
    if (toSdlColor(item.color).a == 255) {
        mesh_.fillRoundRect(whole, item.cornerRadius * s, toSdlColor(item.color));
        mesh_.draw(renderer_);
    } else {
        part(0, item.color);
    }
    if (bordered) part(item.borderWidth * s, item.borderColor);
}

// Drawn without blending over clear pixels, so each pixel keeps the shape's
// own colour and its coverage as alpha, to be blended once where it lands.
SDL_Texture* FrameDrawer::shapeTexture(const ShapeKey& k) {
    if (TexturePtr* t = shapes_.find(k)) return t->get();
    TexturePtr t;
    if (k.a > 0) {
        t = rasterise(k.w, k.h, SDL_BLENDMODE_NONE, [&](ShapeMesh& mesh) {
            const PixelBox box{0, 0, float(k.w), float(k.h)};
            const SDL_Color c{k.r, k.g, k.b, k.a};
            if (k.border > 0)
                mesh.strokeRoundRect(box, k.radius, k.border, c);
            else
                mesh.fillRoundRect(box, k.radius, c);
        });
    }
    const std::size_t bytes = pixelBytes(t.get());
    return shapes_.insert(k, std::move(t), bytes).get();
}

FrameDrawer::TextPlace FrameDrawer::placeText(const DrawItem& item) {
    if (item.text.empty()) return {};
    SDL_Rect box = toPixelRect(item.rect);
    TextKey key{item.text, FontCache::clampPixelSize(item.fontSize * viewport_.scale()), item.bold,
                item.wrap ? std::max(1, box.w) : 0, item.align};
    SDL_Texture* t = textTexture(key);
    if (!t) return {};
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    // Turned text starts at the box's other end: left-aligned text of a
    // turned label hugs the right edge as its reader sees it, the left.
    int h = int(item.align), v = int(item.valign);
    if (item.upsideDown) h = 2 - h, v = 2 - v;
    int x = box.x + alignedOffset(box.w, tw, h);
    int y = box.y + alignedOffset(box.h, th, v);
    return {t, SDL_Rect{x, y, tw, th}};
}

void FrameDrawer::drawText(const DrawItem& item) {
    TextPlace place = placeText(item);
    if (!place.texture) return;
    tintTexture(place.texture, item.color);
    copy(place.texture, place.dst, item.upsideDown);
}

TexturePtr FrameDrawer::upload(SDL_Surface* s) {
    TexturePtr t(SDL_CreateTextureFromSurface(renderer_, s));
    if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    return t;
}

SDL_Texture* FrameDrawer::paintedTexture(const std::string& id, const Pictures::Entry& e, int w, int h) {
    PaintedKey key{id, e.version, w, h};
    if (TexturePtr* t = painted_.find(key)) return t->get();
    TexturePtr t;
    if (!sane(w, h)) {
        reportOnce(id, "picture '" + id + "' is too large to paint at " + std::to_string(w) + "x" + std::to_string(h));
    } else if (e.paint) {
        SurfacePtr s;
        try {
            s = paintToSurface(e.paint, e.units, w, h, fonts_);
        } catch (const std::exception& ex) {
            reportOnce(id, "painting picture '" + id + "' failed: " + ex.what());
        }
        if (s) t = upload(s.get());
        if (!t) reportOnce(id, "cannot paint picture '" + id + "': " + SDL_GetError());
    }
    // A failure is cached too, so it is reported and retried once per size, not every frame.
    const std::size_t bytes = pixelBytes(t.get());
    return painted_.insert(key, std::move(t), bytes).get();
}

SDL_Texture* FrameDrawer::decodedTexture(const std::string& id, const Pictures::Entry& e) {
    DecodedKey key{id, e.version};
    if (TexturePtr* t = decoded_.find(key)) return t->get();
    bool fromFile = e.kind == Pictures::Entry::Kind::File;
    SurfacePtr s = fromFile ? loadImageFile(e.file) : decodeImageBytes(e.bytes);
    TexturePtr t;
    if (s && sane(s->w, s->h)) t = upload(s.get());
    if (t)
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    else
        reportOnce(id, "cannot load picture '" + id + "'" + (fromFile ? " from " + e.file.string() : "") + ": " +
                           SDL_GetError());
    const std::size_t bytes = pixelBytes(t.get());
    return decoded_.insert(key, std::move(t), bytes).get();
}

SDL_Texture* FrameDrawer::textTexture(const TextKey& key) {
    if (TexturePtr* t = texts_.find(key)) return t->get();
    SurfacePtr s = fonts_.render(key.text, key.pixelSize, key.bold, key.wrapWidth, key.align);
    TexturePtr t;
    if (s && sane(s->w, s->h)) t = upload(s.get());
    const std::size_t bytes = pixelBytes(t.get());
    return texts_.insert(key, std::move(t), bytes).get();
}

void FrameDrawer::reportOnce(const std::string& id, const std::string& line) {
    if (reported_.insert(id).second) logWarning(line);
}

}  // namespace engine
