/*
 * Draws shapes and text given in picture units onto an SDL renderer, scaling them to pixels first.
 * Shapes pass through one reused mesh; text becomes a surface, then a short-lived texture.
 * paintToSurface runs a paint function through such a painter over a transparent surface, then
 * converts the result to straight alpha.
 */
#include "engine/sdl/SdlPainter.h"

#include <algorithm>

#include "engine/sdl/SdlColor.h"

namespace engine {

SdlPainter::SdlPainter(SDL_Renderer* renderer, FontCache& fonts, Vec2 scale)
    : renderer_(renderer), fonts_(fonts), scale_(scale) {}

PixelBox SdlPainter::toPixels(Box b) const {
    return {b.x * scale_.x, b.y * scale_.y, b.w * scale_.x, b.h * scale_.y};
}

// Each shape is drawn at once, so shapes and text keep their order.
void SdlPainter::fillRoundRect(Box box, float radius, Color c) {
    // A radius is one number, so uneven scales use the smaller: at 2 by 3, radius 10 becomes 20
    // pixels.
    mesh_.fillRoundRect(toPixels(box), radius * uniformScale(), toSdlColor(c));
    mesh_.draw(renderer_);
}

void SdlPainter::strokeRoundRect(Box box, float radius, float width, Color c) {
    mesh_.strokeRoundRect(toPixels(box), radius * uniformScale(), width * uniformScale(), toSdlColor(c));
    mesh_.draw(renderer_);
}

void SdlPainter::fillEllipse(Box box, Color c) {
    mesh_.fillEllipse(toPixels(box), toSdlColor(c));
    mesh_.draw(renderer_);
}

void SdlPainter::fillPolygon(const std::vector<Vec2>& points, Color c) {
    std::vector<Vec2> px;
    px.reserve(points.size());
    for (Vec2 p : points) px.push_back(p * scale_);
    mesh_.fillPolygon(px, toSdlColor(c));
    mesh_.draw(renderer_);
}

void SdlPainter::text(const std::string& utf8, Box box, float size, Color c, Align align, bool bold) {
    SurfacePtr s = fonts_.render(utf8, FontCache::clampPixelSize(size * scale_.y), bold, 0, align);
    if (!s) return;
    TexturePtr t(SDL_CreateTextureFromSurface(renderer_, s.get()));
    if (!t) return;
    tintTexture(t.get(), c);
    PixelBox b = toPixels(box);
    // Text wider than its box is not shrunk: centred, a 70 pixel surface in a 50 pixel box at x
    // 100 starts at 90.
    float x = align == Align::Left ? b.x : align == Align::Right ? b.x + b.w - float(s->w) : b.x + (b.w - float(s->w)) / 2;
    float y = b.y + (b.h - float(s->h)) / 2;
    SDL_Rect dst{int(std::lround(x)), int(std::lround(y)), s->w, s->h};
    SDL_RenderCopy(renderer_, t.get(), nullptr, &dst);
}

namespace {

// Blending onto a transparent surface leaves colour multiplied by coverage;
// dividing it back out keeps soft edges from turning dark when the picture
// is blended again onto the frame.
void unpremultiply(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = row[x];
            Uint32 a = p >> 24;
            // Zero alpha would divide by zero; full alpha needs no change.
            if (a == 0 || a == 255) continue;
            // Adding a / 2 rounds to nearest: channel 64 at alpha 128 gives 16384 / 128 = 128. The
            // cap keeps a channel larger than its alpha from spilling into neighbouring bits.
            auto channel = [&](int shift) { return std::min<Uint32>(255, (((p >> shift) & 0xff) * 255 + a / 2) / a); };
            row[x] = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
    }
}

}  // namespace

SurfacePtr paintToSurface(const std::function<void(Painter&)>& paint, Vec2 units, int w, int h, FontCache& fonts) {
    // The negated comparisons also reject NaN units.
    if (w <= 0 || h <= 0 || !(units.x > 0) || !(units.y > 0)) return nullptr;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return nullptr;
    {
        // This scope ends the renderer before the surface it draws into is edited and returned.
        RendererPtr cpu(SDL_CreateSoftwareRenderer(surface.get()));
        if (!cpu) return nullptr;
        SDL_SetRenderDrawColor(cpu.get(), 0, 0, 0, 0);
        SDL_RenderClear(cpu.get());
        SDL_SetRenderDrawBlendMode(cpu.get(), SDL_BLENDMODE_BLEND);
        SdlPainter painter(cpu.get(), fonts, {float(w) / units.x, float(h) / units.y});
        paint(painter);
        // SDL may queue drawing commands, so they must reach the surface before the renderer goes.
        SDL_RenderFlush(cpu.get());
    }
    unpremultiply(surface.get());
    return surface;
}

}  // namespace engine
