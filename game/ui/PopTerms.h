#pragma once

#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class FontEngine;
class TextField;
}  // namespace engine

namespace petalia {

class FormClip;
class Main;
class ScrollText;

/// The consent form on the native layer: the terms of service and the privacy policy (in
/// Korean whatever the language), a tick box under each and OK. Asked once per installation:
/// agreeing writes the marker file, whose presence skips the form from then on.
class PopTerms : public engine::Sprite {
public:
    /// The marker file in the private storage folder; any readable record in it is consent on file.
    static constexpr const char* MARKER_FILE = "kestoTermOk.data";
    /// The form is laid out on this many units and stretched over the whole window.
    static constexpr float DESIGN_WIDTH = 800.0f;
    static constexpr float DESIGN_HEIGHT = 480.0f;
    /// Tick boxes: frame 1 ticked, frame 2 not. OK: frame 1 active, frame 2 inactive.
    static constexpr int TICKED = 1;
    static constexpr int UNTICKED = 2;
    static constexpr int ACTIVE = 1;
    static constexpr int INACTIVE = 2;

    /// `fonts` lays the long texts out.
    PopTerms(Main& main, engine::FontEngine& fonts);
    ~PopTerms() override;

    /// With the marker on file: tells Main at once and stays hidden. Otherwise builds the form
    /// and shows it.
    void init();
    /// Stretches the form over a window of `width` × `height` device pixels.
    void layout(int width, int height);

    /// The form's parts while it is shown; null before it is built and after it is dropped.
    [[nodiscard]] FormClip* chk1() const { return _chk1; }
    [[nodiscard]] FormClip* chk2() const { return _chk2; }
    [[nodiscard]] FormClip* okBtn() const { return _okBtn; }
    [[nodiscard]] ScrollText* txt1() const { return _txt1; }
    [[nodiscard]] ScrollText* txt2() const { return _txt2; }
    [[nodiscard]] bool isShown() const { return _form != nullptr && visible(); }

private:
    void build();
    void onBox(FormClip* box, FormClip* other);
    void onOk();
    void close();

    Main& _main;
    engine::FontEngine& _fonts;
    engine::Sprite* _form = nullptr;
    FormClip* _chk1 = nullptr;
    FormClip* _chk2 = nullptr;
    FormClip* _okBtn = nullptr;
    ScrollText* _txt1 = nullptr;
    ScrollText* _txt2 = nullptr;
};

}  // namespace petalia
