#pragma once
// Paints a picture's drawing function with SDL: shapes as triangles, text
// with SDL_ttf, all at the picture's real pixel size.
#include <functional>

#include "engine/Painter.h"
#include "engine/sdl/FontCache.h"
#include "engine/sdl/ShapeMesh.h"

namespace engine {

class SdlPainter : public Painter {
public:
    // `scale` turns picture units into pixels of `renderer`'s target.
    SdlPainter(SDL_Renderer* renderer, FontCache& fonts, Vec2 scale);

    void fillRoundRect(Box box, float radius, Color c) override;
    void strokeRoundRect(Box box, float radius, float width, Color c) override;
    void fillEllipse(Box box, Color c) override;
    void fillPolygon(const std::vector<Vec2>& points, Color c) override;
    void text(const std::string& utf8, Box box, float size, Color c, Align align, bool bold) override;

private:
    PixelBox toPixels(Box b) const;
    float uniformScale() const { return std::min(scale_.x, scale_.y); }

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    Vec2 scale_;
    ShapeMesh mesh_;
};

// Runs `paint` into a new w x h surface with straight (not premultiplied)
// alpha, ready to be uploaded and tinted. nullptr on failure.
SurfacePtr paintToSurface(const std::function<void(Painter&)>& paint, Vec2 units, int w, int h, FontCache& fonts);

}  // namespace engine
