// Screen compositions drawn with the sprite system.
#include "Preview.h"

#include <cmath>
#include <filesystem>
#include <functional>

#include "art/Image.h"
#include "font/BitmapFont.h"
#include "gfx/Draw.h"
#include "gfx/Gf2D.h"
#include "screens/NameKeyboardView.h"
#include "sprite/BitmapCache.h"
#include "sprite/SpriteCollection.h"
#include "util/Stream.h"

namespace fs = std::filesystem;

namespace {

// Draws still pictures of the game's screens from the built Data and saves each as a PNG, without
// running the game. Every picture starts on a fresh canvas and is built from back to front, so the
// order of the draw calls decides what covers what. The sprite collection and both fonts are
// loaded once and shared by all pictures. Animations are drawn at chosen times, which is how one
// screen can be shown at several moments. A collection that cannot be loaded ends the work before
// the first picture.
class Canvas {
public:
    Canvas() {
        // The size of the game's screen in pixels. The graphics context is created along with it
        // because the text is drawn through it.
        display.backBuffer.Create(240, 320);
        display.backBuffer.CreateGC();
        display.Clear();
    }
    Gf2D display;

    bool Save(const std::string& path) const {
        const Surface& s = display.backBuffer;
        Image img(s.Width(), s.Height());
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                // The back buffer holds 16-bit 565 pixels, so each is widened to the 32-bit colour
                // that the image takes.
                img.At(x, y) = ArgbOf565(s.PixelAt(x, y));
            }
        }
        return SavePng(img, path);
    }
};

struct Previewer {
    BitmapCache cache;  // outlives the sprites, which give their bitmaps back to it
    SpriteCollection sprites;
    BitmapFont font, fontBlack;
    std::string outDir;

    // Null when the object is not in the collection; Draw accepts that, so callers pass the result
    // straight on.
    SpriteAnimation* Anim(int object, int index) {
        SpriteObj* o = sprites.GetObject(object);
        return o ? o->GetAnimation(index) : nullptr;
    }
    SpriteAnimation* Anim(const char* object, int index) {
        SpriteObj* o = sprites.GetObject(String(object));
        return o ? o->GetAnimation(index) : nullptr;
    }
    // A missing animation is left out and the rest of the picture is still drawn.
    void Draw(Canvas& c, SpriteAnimation* a, float t, float x = 0, float y = 0) {
        if (a)
            a->Draw(c.display, Vec2(x, y), t);
    }

    // A menu as the menu widget draws it while open: background, items
    // (the selected one from the selected look), cursor at the selected
    // item's top-left corner.
    void Menu(Canvas& c, int bg, int normal, int selected, int cursor, int sel, float t) {
        Draw(c, Anim(30, bg), t);
        SpriteAnimation* n = Anim(30, normal);
        SpriteAnimation* s = Anim(30, selected);
        // Without both looks of the items only the background is drawn.
        if (!n || !s)
            return;
        for (int i = 0; i < n->LayerCount(); ++i) {
            // Layer i is menu item i in both animations, so the selected item is shown by taking
            // that one layer from the other look.
            SpriteLayer* layer = (i == sel ? s : n)->GetLayer(i);
            if (layer)
                layer->Draw(c.display, Vec2(0, 0), t);
        }
        Rect r;
        SpriteLayer* selLayer = s->GetLayer(sel);
        // The cursor needs the selected layer's bounds at time t; without them the menu is drawn
        // with no cursor.
        if (selLayer && selLayer->Bounds(t, &r))
            Draw(c, Anim(30, cursor), t, float(r.Left()), float(r.Top()));
    }

    // The outlined text the help, about and high-score screens scroll.
    void Text(Canvas& c, const String& text, int x, int y) {
        // The text is drawn once at each of the eight neighbouring pixels in the outline font,
        // then once in the middle with the main font, which has to come last to stay on top.
        static const int offsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                          {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
        for (auto& o : offsets)
            fontBlack.DrawText(c.display.backBuffer.GetGC(), x + o[0], y + o[1], text);
        font.DrawText(c.display.backBuffer.GetGC(), x, y, text);
    }

    // Pads with zeros on the left and puts a digit every 14 pixels: 42 with 6 digits gives 000042.
    // A longer number is not cut. The value has to be zero or more, as every character is used as
    // a digit's animation index.
    void Number(Canvas& c, int value, int digits, int x, int y) {
        String s(value, 10);
        std::string text(s.CStr());
        while (int(text.size()) < digits)
            text = "0" + text;
        for (size_t i = 0; i < text.size(); ++i)
            Draw(c, Anim("NUMERIC", text[i] - '0'), 0, float(x + 14 * int(i)), float(y));
    }

    void Save(Canvas& c, const std::string& name) { c.Save(outDir + "/" + name + ".png"); }
};

}  // namespace

bool LoadBuiltCollection(const std::string& dataDir, SpriteCollection* sprites,
                         std::string* error) {
    // Made absolute first, so that a plain "Data" has a parent: under /game it becomes /game/Data
    // and the folder below is "/game/".
    fs::path data = fs::absolute(dataDir);
    // Bitmap names in the collection are relative to the game's folder.
    std::string folder = data.parent_path().string() + "/";
    const std::string path = (data / "Shooting.gan").string();
    FileInStream in;
    if (!in.Open(path.c_str()) || !sprites->LoadFromStream(in, path.c_str(), folder.c_str())) {
        *error = "cannot load " + path;
        return false;
    }
    return true;
}

bool RenderPreviews(const std::string& dataDir, const std::string& outDir, std::string* error) {
    fs::path data = fs::absolute(dataDir);
    Previewer p;
    p.outDir = outDir;
    std::error_code ec;
    fs::create_directories(outDir, ec);
    p.sprites.SetCache(&p.cache);
    if (!LoadBuiltCollection(dataDir, &p.sprites, error))
        return false;
    p.font.Load((data / "FONT.BMP").string().c_str(), Color(0x000000));
    p.fontBlack.Load((data / "FONTBLACK.BMP").string().c_str(), Color(0xFFFFFF));

    // The load screen's last frame.
    {
        Canvas c;
        Surface logo;
        // The logo is optional here; the progress bar is drawn either way.
        if (logo.LoadFromBmp((data / "COMPANYLOGO.BMP").string().c_str()))
            c.display.Draw(logo, 0, 0, 0, Color(0), 0, 0);
        c.display.DrawRect(70, 240, 170, 243, Color(0x999999));
        // Filled across the whole width of its frame, as when loading is done.
        c.display.FillRect(70, 240, 170, 243, Color(0xFFFFFF));
        p.Save(c, "load");
    }
    for (float t : {0.5f, 1.4f, 3.0f, 4.9f}) {
        Canvas c;
        p.Draw(c, p.Anim(30, 2), t);
        // Ten times the time keeps the names free of a point: 0.5 gives title_5 and 3.0 gives
        // title_30.
        p.Save(c, "title_" + std::to_string(int(t * 10)));
    }
    for (int sel : {0, 3}) {
        Canvas c;
        // Background 3, items 6, selected items 7 and cursor 10 are all animations of object 30.
        p.Menu(c, 3, 6, 7, 10, sel, 2.0f);
        p.Save(c, "mainmenu_sel" + std::to_string(sel));
    }
    {
        Canvas c;
        p.Draw(c, p.Anim(30, 3), 0.2f);
        p.Draw(c, p.Anim(30, 4), 0.2f);
        p.Save(c, "mainmenu_opening");
    }
    {
        Canvas c;
        p.Menu(c, 11, 14, 15, 24, 1, 1.0f);
        p.Save(c, "level_saved");
    }
    {
        Canvas c;
        // Shares background 11 and cursor 24 with the picture before; only the two looks of the
        // items differ.
        p.Menu(c, 11, 20, 21, 24, 1, 1.0f);
        p.Save(c, "level_new");
    }
    // Long sentences and explicit line breaks together, so that both wrapping and given line ends
    // can be seen.
    String sample =
        "The more enemies you destroy the higher scores you gain.  You need to control your "
        "ship so that you won't get shot by your enemies.  Sometimes there will be certain "
        "items to collect after the enemies are destroyed.\r\nLEFT KEY To move the ship in "
        "the left direction\r\nRIGHT KEY To move the ship in the right direction";
    struct TextScreen {
        const char* name;
        int bg, frame, open, openSel, cursor;
        Rect rect;
        bool justify;
    };
    for (const TextScreen& s :
         {TextScreen{"help", 34, 35, 38, 39, 42, Rect(22, 62, 217, 256), true},
          TextScreen{"about", 25, 26, 29, 30, 33, Rect(15, 62, 200, 256), false},
          TextScreen{"highscore", 45, 46, 49, 50, 53, Rect(15, 62, 200, 256), false}}) {
        Canvas c;
        int w = s.rect.Right() - s.rect.Left();
        // Wrapping comes first, since justifying and centring work on lines already cut to the
        // width. For the help screen that width is 217 - 22 = 195 pixels.
        String text = p.font.Wrap(sample, w);
        text = s.justify ? p.font.Justify(text, w) : p.font.Centre(text, w);
        p.Draw(c, p.Anim(30, s.bg), 1.0f);
        p.Text(c, text, s.rect.Left(), 40);  // part of it above the window, to see it hidden
        // Drawn after the text so that the frame, passed as the menu's background, covers the
        // lines that start at 40, above the window's top at 62.
        p.Menu(c, s.frame, s.open, s.openSel, s.cursor, 2, 1.0f);
        p.Save(c, s.name);
    }
    {
        Canvas c;
        p.Menu(c, 54, 57, 58, 61, 0, 1.0f);
        p.Save(c, "options");
    }
    // Name entry: background, the keyboard as the screen draws it, the
    // name, the overlay.
    {
        Canvas c;
        p.Draw(c, p.Anim(30, 44), 1.0f);
        DrawNameKeyboard(c.display, p.font, Rect(9, 85, 230, 256), 3);
        String name("ACE PILOT_");
        int w = p.font.TextWidth(name), h = p.font.TextHeight(name);
        // Centred in a field 221 by 19 pixels whose corner is at 9, 61: a name 101 wide starts at
        // 9 + 60 = 69.
        p.Text(c, name, 9 + (221 - w) / 2, 61 + (19 - h) / 2);
        p.Draw(c, p.Anim(30, 43), 1.0f);
        p.Save(c, "editname");
    }
    // Play: a background per stage with the heads-up display.
    SpriteObj* bg = p.sprites.GetObject(String("BG"));
    // Makes one picture for each animation of BG, and none when that object is missing.
    for (int stage = 0; bg && stage < bg->AnimationCount(); ++stage) {
        Canvas c;
        p.Draw(c, bg->GetAnimation(stage), 3.0f);
        float energy = 30.0f - stage * 6.0f;
        // Passed as the time of the bar's animation, so each stage's bar is drawn from a different
        // moment of it.
        float colour = stage == 0 ? 0.6f : stage == 1 ? 0.4f : stage == 2 ? 0.2f : 0.0f;
        // One piece every 2 pixels: 30 pieces at the first stage, 24 at the second and 6 at the
        // fifth.
        for (int i = 0; i < int(energy); ++i)
            p.Draw(c, p.Anim(26, 3), colour, float(95 + 2 * i), 303);
        p.Draw(c, p.Anim(26, 0), energy);
        p.Draw(c, p.Anim(26, 1), 0);
        p.Number(c, 3, 1, 30, 295);
        for (int i = 0; i < 3 - stage % 3; ++i)
            p.Draw(c, p.Anim(26, 2), 0, float(165 + 15 * i), 303);
        // A different score per stage, padded to six digits: the third shows 42 + 24690 as 024732.
        p.Number(c, 42 + stage * 12345, 6, 135, 5);
        if (stage == 1)
            p.Draw(c, p.Anim(28, 3), 1.3f);
        if (stage == 2)
            p.Draw(c, p.Anim(28, 1), 1.0f);
        if (stage == 3)
            p.Draw(c, p.Anim(28, 0), 2.0f);
        if (stage == 4) {
            p.Draw(c, p.Anim(28, 5), 0);
            p.Draw(c, p.Anim(28, 6), 0);
        }
        p.Save(c, "stage" + std::to_string(stage + 1));
    }
    {
        Canvas c;
        p.Draw(c, p.Anim(29, 0), 0.2f);
        p.Save(c, "bomb");
    }
    for (float t : {3.0f, 12.0f}) {
        Canvas c;
        p.Draw(c, p.Anim(28, 2), t);
        // At time 3 only the background is drawn. At 12 this part is added, 3 into its own
        // animation, and the score after it.
        if (t > 9)
            p.Draw(c, p.Anim(28, 4), t - 9, 60, 50);
        if (t > 11)
            p.Number(c, 123456, 6, 80, 90);
        p.Save(c, "ending_" + std::to_string(int(t)));
    }
    return true;
}
