// The game's front end on its own, for start-up and idle figures beside
// bare_sdl: opens the SDL platform in a window, presents a frame with a
// painted card, a panel and text, and exits; given idle seconds, it first
// runs the frame loop that long with nothing changing.
//
//   QUANDEL_TIMING=1 [QUANDEL_RENDERER=software|accelerated] sdl_first_frame [WxH] [idle-seconds]
#include <cstdio>
#include <cstdlib>

#include "engine/Painter.h"
#include "engine/sdl/SdlPlatform.h"

using namespace engine;

namespace {

DrawItem item(DrawItem::Kind kind, Rect rect, Color color) {
    DrawItem it;
    it.kind = kind;
    it.rect = rect;
    it.color = color;
    return it;
}

DrawList sampleFrame() {
    DrawList frame;
    DrawItem card = item(DrawItem::Kind::Image, {{-150, 250}, {240, 336}}, Color::white());
    card.picture = "card";
    card.lift = 0.5f;
    DrawItem panel = item(DrawItem::Kind::Image, {{180, 250}, {240, 160}}, {0.15f, 0.35f, 0.85f, 1});
    panel.cornerRadius = 24;
    panel.borderColor = Color::white();
    panel.borderWidth = 4;
    DrawItem title = item(DrawItem::Kind::Text, {{0, -150}, {640, 200}}, Color::white());
    title.text = "Quandel";
    title.fontSize = 56;
    title.bold = true;
    DrawItem body = item(DrawItem::Kind::Text, {{0, -400}, {600, 300}}, {1, 0.9f, 0.5f, 1});
    body.text = "A patience duel for two players.";
    body.fontSize = 34;
    frame.items = {card, panel, title, body};
    frame.hash = 1;
    return frame;
}

}  // namespace

int main(int argc, char** argv) {
    SdlOptions options;
    if (argc > 1) std::sscanf(argv[1], "%dx%d", &options.width, &options.height);
    double idleSeconds = argc > 2 ? std::atof(argv[2]) : 0;
    options.fontDir = std::string(QUANDEL_ASSET_DIR) + "/fonts";
    auto platform = makeSdlPlatform(options);
    if (!platform) return 1;

    Pictures pictures;
    pictures.addPainted("card", {60, 84}, [](Painter& p) {
        p.fillRoundRect({0, 0, 60, 84}, 5, {0.98f, 0.97f, 0.92f, 1});
        p.strokeRoundRect({0, 0, 60, 84}, 5, 0.75f, {0.4f, 0.4f, 0.4f, 1});
        p.fillEllipse({15, 27, 30, 30}, {0.8f, 0.1f, 0.1f, 1});
        p.text("A", {4, 3, 14, 14}, 12, Color::black(), Align::Left, true);
    });
    DrawList frame = sampleFrame();
    Input input;
    platform->present(frame, pictures);
    for (long frames = long(idleSeconds * 60); frames > 0; --frames) {
        if (!platform->pollEvents(input)) break;
        platform->present(frame, pictures);
        platform->waitForNextFrame();
    }
    return 0;
}
