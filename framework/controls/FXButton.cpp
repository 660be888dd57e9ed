/*
 * Draws a themed button into a buffer and handles its interaction. UpdateColors turns custom
 * colour sets or the theme into per-state colours by button kind, and UpdateLayout places the
 * caption, icon and dropdown rectangles that PaintBuffer then draws. A change of interaction state
 * starts a short colour blend run by a self-freeing animation, which reaches the button only
 * through a shared pointer that the destructor nulls. Click performs the kind's action, the
 * optional state display and the form's modal result; most setters end in ChangeLayout or
 * ChangeLook.
 */
#include "framework/controls/FXButton.h"

#include "framework/core/GdiShapes.h"
#include "framework/core/IconGlyphs.h"
#include "framework/core/IntAni.h"
#include "framework/core/ThemeManager.h"
#include "framework/core/TimerReset.h"
#include "sysutil/ColorUtils.h"
#include "sysutil/Seams.h"
#include "toolkit/Form.h"

#include <algorithm>
#include <cmath>

namespace {

// Spacing between caption, icon and chevron, also added to the inset of the caption area.
constexpr int ContentGap = 5;
// Repeat timer intervals: FirstRepeat before the first repeated click while held, then NextRepeat
// for each after it.
constexpr uint32_t FirstRepeat = 500;
constexpr uint32_t NextRepeat = 50;

FXTextFlag HorizontalFlag(FXLayout Layout) {
    switch (Layout) {
    case FXLayout::Beginning:
        return FXTextFlag::Left;
    case FXLayout::Ending:
        return FXTextFlag::Right;
    default:
        return FXTextFlag::Center;
    }
}

FXTextFlag VerticalFlag(FXLayout Layout) {
    switch (Layout) {
    case FXLayout::Beginning:
        return FXTextFlag::Top;
    case FXLayout::Ending:
        return FXTextFlag::Bottom;
    default:
        return FXTextFlag::VerticalCenter;
    }
}

// The start of Size within Room at the beginning, the middle (Half gives the middle's offset)
// or the end.
int Place(FXLayout Layout, int Start, int Room, int Size, int (*Half)(int)) {
    switch (Layout) {
    case FXLayout::Beginning:
        return Start;
    case FXLayout::Ending:
        return Start + Room - Size;
    default:
        return Start + Half(Room - Size);
    }
}

// Rounds half away from zero: 33 gives 17, -5 gives -3.
int RoundHalf(int Value) {
    return static_cast<int>(std::lround(Value / 2.0));
}

// Truncates toward zero: 33 gives 16, -5 gives -2.
int FloorHalf(int Value) {
    return Value / 2;
}

// A Toggle counts as Accent when checked and as Normal when not.
FXButtonKind EffectiveKind(FXButtonKind Kind, bool Checked) {
    if (Kind == FXButtonKind::Toggle) {
        return Checked ? FXButtonKind::Accent : FXButtonKind::Normal;
    }
    return Kind;
}

void ShrinkRect(RECT& Rect, int By) {
    InflateRect(&Rect, -By, -By);
}

} // namespace

// FSelf holds a pointer to this that animations copy; both timers start off, and UpdateLayout does
// nothing yet without a parent, so the rectangles wait for a later layout call.
FXButton::FXButton(TOwnerArg AOwner)
    : FXWindowsControl(AOwner), FCustomColors(this), FCustomButtonColors(this),
      FImage(std::make_unique<FXIconSelect>(this)), FStateImage(std::make_unique<FXIconSelect>(this)),
      FSelf(std::make_shared<FXButton*>(this)) {
    FStateTimer.SetEnabled(false);
    FStateTimer.SetInterval(FStateDuration);
    FStateTimer.SetOnTimer([this](TPersistent*) { SetStateEnabled(false); });
    FRepeatTimer.SetEnabled(false);
    FRepeatTimer.SetOnTimer([this](TPersistent*) { RepeatTick(); });
    SetBounds(Left(), Top(), 140, 35);
    UpdateLayout();
    UpdateColors();
}

// Running blends hold their own copy of FSelf, so after this they see null and stop instead of
// touching the destroyed button.
FXButton::~FXButton() {
    *FSelf = nullptr;
}

// Built once on the first call; DropDown is the only object property with a setter, the others
// hand out sub-objects the button owns.
const TPropertyTable& FXButton::StaticProperties() {
    using T = FXButton;
    static const TPropertyTable Table =
        TPropertyTableBuilder<T>(L"FXButton", &FXWindowsControl::StaticProperties())
            .Object(
                L"CustomColors", [](const T& C) { return const_cast<FXCompleteColorSets*>(&C.FCustomColors); }, nullptr)
            .Object(
                L"CustomButtonColors", [](const T& C) { return const_cast<FXColorStateSets*>(&C.FCustomButtonColors); },
                nullptr)
            .Bool(L"Checked", &T::Checked, &T::SetChecked)
            .Bool(L"ShowText", &T::ShowText, &T::SetShowText)
            .String(L"Text", &T::Text, &T::SetText)
            .Bool(L"WordWrap", &T::WordWrap, &T::SetWordWrap)
            .Object(
                L"Image", [](const T& C) { return C.FImage.get(); }, nullptr)
            .Float(L"ImageScale", &T::ImageScale, &T::SetImageScale)
            .Enum(L"ImageLayout", {L"Left", L"Top", L"Right", L"Bottom"}, &T::ImageLayout, &T::SetImageLayout)
            .Enum(L"LayoutHorizontal", {L"Beginning", L"Center", L"Ending"}, &T::LayoutHorizontal,
                  &T::SetLayoutHorizontal)
            .Enum(L"LayoutVertical", {L"Beginning", L"Center", L"Ending"}, &T::LayoutVertical, &T::SetLayoutVertical)
            .Enum(L"ButtonKind", {L"Normal", L"Accent", L"Toggle", L"Dropdown", L"Link", L"Flat"}, &T::ButtonKind,
                  &T::SetButtonKind)
            .Bool(L"AutomaticCursorPointer", &T::AutomaticCursorPointer, &T::SetAutomaticCursorPointer)
            .Integer(L"Roundness", &T::Roundness, &T::SetRoundness)
            .String(L"HyperLinkURL", &T::HyperLinkURL, &T::SetHyperLinkURL)
            .Integer(L"Margin", &T::Margin, &T::SetMargin)
            .Bool(L"RepeatWhenPressed", &T::RepeatWhenPressed, &T::SetRepeatWhenPressed)
            .Bool(L"Animation", &T::Animation, &T::SetAnimation)
            .Enum(L"Detail", {L"None", L"Underline", L"Outline"}, &T::Detail, &T::SetDetail)
            .Float(L"LineWidth", &T::LineWidth, &T::SetLineWidth)
            .String(L"StateText", &T::StateText, &T::SetStateText)
            .Object(
                L"StateImage", [](const T& C) { return C.FStateImage.get(); }, nullptr)
            .Bool(L"StateEnabled", &T::StateEnabled, &T::SetStateEnabled)
            .Integer(L"StateDuration", &T::StateDuration, &T::SetStateDuration)
            .Bool(L"AutoStateToggle", &T::AutoStateToggle, &T::SetAutoStateToggle)
            .Bool(L"Default", &T::Default, &T::SetDefault)
            .Bool(L"Cancel", &T::Cancel, &T::SetCancel)
            .Integer(L"ModalResult", &T::ModalResult, &T::SetModalResult)
            .Event(L"OnCheck", &T::OnCheck, &T::SetOnCheck)
            .Event(L"OnOpenLink", &T::OnOpenLink, &T::SetOnOpenLink)
            .Object(
                L"DropDown", [](const T& C) { return dynamic_cast<TPersistent*>(C.DropDown()); }, &T::SetDropDown)
            .Event(L"OnDropDown", &T::OnDropDown, &T::SetOnDropDown)
            .Event(L"OnBeforeModalResult", &T::OnBeforeModalResult, &T::SetOnBeforeModalResult)
            .Build();
    return Table;
}

// Colours come before layout; the flag argument is not used.
void FXButton::UpdateTheme(bool) {
    UpdateColors();
    UpdateLayout();
    Invalidate();
}

// Colours

void FXButton::UpdateColors() {
    const bool dark = ThemeManager().DarkTheme();
    // FDrawColors is filled first because ComputeButtonColors reads its accent, background,
    // foreground and interior colours.
    if (FCustomColors.Enabled()) {
        FDrawColors.LoadFrom(FCustomColors, dark);
    } else {
        FDrawColors.Assign(ThemeManager().SystemColor());
    }
    FDrawColors.SetBackGround(GetParentBackgroundColor(FDrawColors.BackGround()));
    if (FCustomButtonColors.Enabled()) {
        FButtonColors.LoadFrom(FCustomButtonColors, dark);
    } else {
        ComputeButtonColors();
    }
    // Greying comes last, over either custom or computed colours.
    if (!Enabled()) {
        GreyOut();
    }
}

void FXButton::ComputeButtonColors() {
    // The offsets flip sign with the theme: a is 10 and b 5 in a dark theme, -10 and -5 in a light
    // one, so an Accent button shifts its accent by -10 for hover and -15 for press when dark, and
    // by 10 and 15 when light.
    const int a = ThemeManager().DarkTheme() ? 10 : -10;
    const int b = ThemeManager().DarkTheme() ? 5 : -5;
    const TColor acc = FDrawColors.Accent();
    const TColor bg = FDrawColors.BackGround();
    const TColor fg = FDrawColors.ForeGround();
    const TColor interior = FDrawColors.BackGroundInterior();
    TColor none = 0;
    TColor hover = 0;
    TColor press = 0;
    TColor text = fg;
    TColor pressedText = 0;
    // The scale keeps a border scaled with the button across later theme changes.
    FBorderWidth = FScale;
    TCursor cursor = TCursor::Arrow;
    // A Toggle takes the Accent branch when checked and the default branch when not; Normal and
    // Dropdown also take the default branch.
    switch (EffectiveKind(FButtonKind, FChecked)) {
    case FXButtonKind::Accent:
        none = acc;
        hover = ChangeColorLight(acc, -a);
        press = ChangeColorLight(acc, -(a + b));
        text = bg;
        pressedText = ColorBlend(bg, acc, 100);
        break;
    case FXButtonKind::Link:
        // Link and Flat get no border, so DrawShape uses no pen for them unless Detail is Outline.
        FBorderWidth = 0;
        cursor = TCursor::Hand;
        none = bg;
        hover = ChangeColorLight(bg, a);
        press = ChangeColorLight(none, -b);
        text = acc;
        pressedText = ChangeColorLight(acc, -a);
        break;
    case FXButtonKind::Flat:
        FBorderWidth = 0;
        none = bg;
        hover = ChangeColorLight(bg, a);
        press = ChangeColorLight(interior, -a);
        pressedText = ColorBlend(fg, none, 100);
        break;
    default:
        none = ChangeColorLight(interior, -b);
        hover = ChangeColorLight(none, a);
        press = ChangeColorLight(interior, -a);
        pressedText = ColorBlend(fg, none, 100);
        break;
    }
    FButtonColors.SetAccent(acc);
    FButtonColors.SetBackGroundNone(none);
    FButtonColors.SetBackGroundHover(hover);
    FButtonColors.SetBackGroundPress(press);
    FButtonColors.SetForeGroundNone(text);
    FButtonColors.SetForeGroundHover(text);
    FButtonColors.SetForeGroundPress(pressedText);
    // The cursor follows the kind only with AutomaticCursorPointer and outside loading; kinds
    // other than Link get the arrow.
    if (FAutomaticCursorPointer && !Loading()) {
        SetCursor(cursor);
    }
}

// A disabled button: a grey shape with its caption blended towards it.
void FXButton::GreyOut() {
    FDrawColors.SetAccent(ColorToGrayscale(FDrawColors.Accent()));
    FButtonColors.SetAccent(ColorToGrayscale(FButtonColors.Accent()));
    // Only the resting colours are greyed; the hover and press colours keep their values.
    const TColor none = ColorToGrayscale(FButtonColors.BackGroundNone());
    FButtonColors.SetBackGroundNone(none);
    FButtonColors.SetForeGroundNone(ColorBlend(none, ColorToGrayscale(FButtonColors.ForeGroundNone()), 100));
}

// Layout

void FXButton::UpdateLayout() {
    // Without a parent nothing is measured and the previous rectangles stay.
    if (Parent() == nullptr) {
        return;
    }
    FDrawRect = ClientRect();
    TCanvas& canvas = BufferCanvas();
    canvas.Font().Assign(Font());
    // Measured with the control's font on the buffer canvas; this height drives the icon size, the
    // chevron column and the stacked text height.
    const int lineHeight = canvas.TextHeight(L"ABC...");
    FLineHeight = static_cast<float>(lineHeight);
    const int textWidth = FShowText ? canvas.TextWidth(DisplayedText()) : 0;
    FCaptionRect = FDrawRect;
    // Example: Margin 4 and LineWidth 1.6 shrink the client rectangle by 4 + 2 + 5 = 11 on each
    // side.
    ShrinkRect(FCaptionRect, FMargin + static_cast<int>(std::lround(FLineWidth)) + ContentGap);
    if (FButtonKind == FXButtonKind::Dropdown) {
        // The chevron column is at least 30 wide: line height 16 gives 30, 40 gives 40, and the
        // caption loses the column plus ContentGap.
        const int column = lineHeight < 31 ? 30 : lineHeight;
        FIndicatorRect = FCaptionRect;
        FIndicatorRect.left = FCaptionRect.right - column;
        FCaptionRect.right -= column + ContentGap;
    }
    // The icon shown decides, so a state icon gets its place even beside a caption without one.
    if (!DisplayedImage().Enabled()) {
        // Without an icon the caption always wraps and sits in the middle vertically.
        FTextRect = FCaptionRect;
        FTextFlags =
            FXTextFlags{FXTextFlag::WordWrap, FXTextFlag::VerticalCenter}.With(HorizontalFlag(FLayoutHorizontal));
        return;
    }
    // With an icon, wrapping follows WordWrap; the placement routines add the side flags.
    FTextFlags = FWordWrap ? FXTextFlags{FXTextFlag::WordWrap} : FXTextFlags{};
    // The icon size counts in line heights: height 16 at ImageScale 1.5 gives 24.
    const int iconSize = static_cast<int>(std::lround(lineHeight * FImageScale));
    FTextRect = FCaptionRect;
    FImageRect = FCaptionRect;
    if (FImageLayout == FXDrawLayout::Left || FImageLayout == FXDrawLayout::Right) {
        PlaceSideBySide(iconSize, textWidth);
    } else {
        PlaceStacked(iconSize, textWidth, lineHeight);
    }
}

// Example, centred in a 100-wide room with a 24 icon and 50-wide text: they fit, x = left +
// RoundHalf(26) = left + 13, and with the icon on the left the text starts at x + 29.
void FXButton::PlaceSideBySide(int IconSize, int TextWidth) {
    FTextFlags = FTextFlags.With(FXTextFlag::Left);
    const int room = FCaptionRect.right - FCaptionRect.left;
    int x = FCaptionRect.left;
    if (room - IconSize < TextWidth) {
        // Too wide: the caption starts at the left edge and gets what the icon leaves.
        TextWidth = room - IconSize;
    } else {
        x = Place(FLayoutHorizontal, FCaptionRect.left, room, TextWidth + IconSize, RoundHalf);
    }
    const bool iconFirst = FImageLayout == FXDrawLayout::Left;
    FImageRect.left = iconFirst ? x : x + TextWidth + ContentGap;
    FTextRect.left = iconFirst ? x + IconSize + ContentGap : x;
    FImageRect.right = FImageRect.left + IconSize;
    FTextRect.right = FTextRect.left + TextWidth;
    FTextFlags = FTextFlags.With(VerticalFlag(FLayoutVertical));
    // The icon is placed vertically within the whole caption height, using FloorHalf when centred;
    // the text only gets a vertical flag.
    FImageRect.top =
        Place(FLayoutVertical, FCaptionRect.top, FCaptionRect.bottom - FCaptionRect.top, IconSize, FloorHalf);
    FImageRect.bottom = FImageRect.top + IconSize;
}

// The text height is estimated from how many caption-wide lines its single-line width needs.
void FXButton::PlaceStacked(int IconSize, int TextWidth, int LineHeight) {
    const int width = FCaptionRect.right - FCaptionRect.left;
    const int room = FCaptionRect.bottom - FCaptionRect.top;
    // Ceiling division: text 130 wide in a 100-wide caption gives 2 lines, so 32 high at line
    // height 16; no text or no width gives 0 lines.
    const int lines = TextWidth == 0 || width <= 0 ? 0 : (TextWidth + width - 1) / width;
    int textHeight = LineHeight * lines;
    int y = FCaptionRect.top;
    // When icon and text do not fit, the text keeps what the icon leaves and the pair starts at
    // the top.
    if (room - IconSize < textHeight) {
        textHeight = room - IconSize;
    } else {
        y = Place(FLayoutVertical, FCaptionRect.top, room, textHeight + IconSize, FloorHalf);
    }
    const bool iconFirst = FImageLayout == FXDrawLayout::Top;
    FTextFlags = FTextFlags.With(iconFirst ? FXTextFlag::Top : FXTextFlag::Bottom);
    FImageRect.top = iconFirst ? y : y + textHeight + ContentGap;
    FTextRect.top = iconFirst ? y + IconSize + ContentGap : y;
    FImageRect.bottom = FImageRect.top + IconSize;
    FTextRect.bottom = FTextRect.top + textHeight;
    FTextFlags = FTextFlags.With(HorizontalFlag(FLayoutHorizontal));
    FImageRect.left = Place(FLayoutHorizontal, FCaptionRect.left, width, IconSize, FloorHalf);
    FImageRect.right = FImageRect.left + IconSize;
}

// Painting

TColor FXButton::StateColor(bool Foreground) const {
    // Outside a blend this is the current state's colour; during one it mixes the previous state's
    // colour with the current one by FAnimationPosition, from 0 to 255.
    const TColor now = FButtonColors.GetColor(Foreground, InteractionState());
    if (!FAnimating) {
        return now;
    }
    return ColorBlend(FButtonColors.GetColor(Foreground, PreviousInteractionState()), now, FAnimationPosition);
}

// Layering order: parent background, shape, caption, chevron, icon, then the base class's
// PaintBuffer.
void FXButton::PaintBuffer() {
    // The control colour is set to the resolved background before the background bitmap is drawn.
    SetColor(FDrawColors.BackGround());
    TBitmap& background = FXWindowsControl::Background();
    DrawBackground(background);
    TCanvas& canvas = BufferCanvas();
    canvas.Draw(0, 0, background);
    const TColor textColor = StateColor(true);
    DrawShape(canvas, StateColor(false));
    if (FShowText) {
        canvas.Brush().SetStyle(TBrushStyle::Clear);
        canvas.Font().Assign(Font());
        canvas.Font().SetColor(textColor);
        DrawTextRect(canvas, FTextRect, DisplayedText(), FTextFlags, 0);
    }
    if (FButtonKind == FXButtonKind::Dropdown) {
        DrawChevron(canvas, textColor);
    }
    if (DisplayedImage().Enabled()) {
        // Glyph icons take the caption's colour.
        canvas.Font().Assign(Font());
        canvas.Font().SetColor(textColor);
        DisplayedImage().DrawIcon(canvas, FImageRect);
    }
    FXWindowsControl::PaintBuffer();
}

void FXButton::DrawShape(TCanvas& Canvas, TColor Fill) {
    RECT shape = FDrawRect;
    shape.right -= 1;
    shape.bottom -= 1;
    TGdipPen pen;
    int inset = 0;
    // Underline first paints the full shape in accent; Outline strokes with LineWidth; otherwise
    // the kind's border width is used, and the fill is inset by the pen width, so a LineWidth of
    // 2.4 insets by 2.
    switch (FDetail) {
    case FXDetailType::Underline: {
        // The shape drawn next leaves an accent strip of LineWidth at the bottom.
        const TGdipBrush accent = GdipSolidBrush(ColorToARGB(FDrawColors.Accent()));
        GDIRoundRect(Canvas, TRoundRect::Make(shape, FRoundness), accent.get(), nullptr);
        shape.bottom = static_cast<int>(std::lround(shape.bottom - FLineWidth));
        break;
    }
    case FXDetailType::Outline:
        pen = GdipSolidPen(ColorToARGB(FDrawColors.BackGroundInterior()), FLineWidth);
        inset = static_cast<int>(std::lround(FLineWidth));
        break;
    default:
        if (FBorderWidth != 0) {
            pen = GdipSolidPen(ColorToARGB(FDrawColors.BackGroundInterior()), FBorderWidth);
            inset = static_cast<int>(FBorderWidth);
        }
        break;
    }
    ShrinkRect(shape, inset);
    // A shape inset to no width is not drawn at all.
    if (shape.right - shape.left > 0) {
        const TGdipBrush fill = GdipSolidBrush(ColorToARGB(Fill));
        GDIRoundRect(Canvas, TRoundRect::Make(shape, FRoundness), fill.get(), pen.get());
    }
}

// The chevron is a glyph from the theme's icon font at the form's font height, shifted down by
// FArrowOffset, which BlendStep moves.
void FXButton::DrawChevron(TCanvas& Canvas, TColor TextColor) {
    RECT arrow = FIndicatorRect;
    OffsetRect(&arrow, 0, FArrowOffset);
    Canvas.Brush().SetStyle(TBrushStyle::Clear);
    Canvas.Font().Assign(Font());
    Canvas.Font().SetColor(TextColor);
    Canvas.Font().SetName(ThemeManager().IconFont());
    Canvas.Font().SetHeight(ThemeManager().FormFontHeight());
    DrawTextRect(Canvas, arrow, IconGlyph::ChevronDown, {FXTextFlag::Center, FXTextFlag::VerticalCenter}, 0);
}

// Interaction

void FXButton::InteractionStateChanged(FXControlState AState) {
    // A blend starts only with Animation on, a window handle, a parent, no destruction under way
    // and no blend already running, so state changes during a running blend start no second one.
    const bool blend = FAnimation && HandleAllocated() && Parent() != nullptr && !Destroying() && !FAnimating;
    if (blend) {
        // Marked before the repaint, so the first frame already starts from the previous colours.
        FAnimating = true;
        FAnimationPosition = 0;
    }
    try {
        FXWindowsControl::InteractionStateChanged(AState);
        if (blend) {
            StartBlend();
        }
    } catch (...) {
        // No blend runs that would clear the mark.
        if (blend) {
            FAnimating = false;
        }
        throw;
    }
}

// The animation counts from 0 to 255 linearly, with duration and step set to 10. Its handlers copy
// FSelf rather than this, so each checks for a destroyed or parentless button first; OnDone clears
// the blend mark.
void FXButton::StartBlend() {
    auto owned = std::make_unique<TIntAni>(true, akIn, afkLinear, 0, 255, nullptr, nullptr);
    TIntAni* blend = owned.get();
    blend->SetDuration(10);
    blend->SetStep(10);
    blend->SetOnSync([self = FSelf, blend](int32_t) {
        FXButton* button = *self;
        if (button == nullptr || button->Destroying() || button->Parent() == nullptr) {
            blend->Terminate();
            return;
        }
        try {
            button->BlendStep(blend->Percent());
        } catch (...) {
            // The failed step ends the blend before its OnDone.
            button->FAnimating = false;
            throw;
        }
    });
    blend->SetOnDone([self = FSelf] {
        if (*self != nullptr && !(*self)->Destroying()) {
            (*self)->FAnimating = false;
        }
    });
    blend->Start();
    owned.release(); // it frees itself at the end
}

// Example: Percent 0.5 gives position 127. For a Dropdown with line height 16, most is 2, so going
// from hover to press moves the chevron down to 1 at halfway and 2 at the end, and leaving press
// brings it back from 2 to 0.
void FXButton::BlendStep(double Percent) {
    Percent = std::clamp(Percent, 0.0, 1.0);
    FAnimationPosition = static_cast<uint8_t>(Percent * 255);
    if (FButtonKind == FXButtonKind::Dropdown) {
        const double most = FLineHeight / 8.0;
        if (PreviousInteractionState() == FXControlState::Hover && InteractionState() == FXControlState::Press) {
            FArrowOffset = static_cast<int>(std::lround(Percent * most));
        } else if (PreviousInteractionState() == FXControlState::Press) {
            FArrowOffset = static_cast<int>(std::lround(most - Percent * most));
        } else if (PreviousInteractionState() == FXControlState::None) {
            FArrowOffset = 0;
        }
    }
    Invalidate();
}

void FXButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FXWindowsControl::MouseDown(Button, Shift, X, Y);
    // The repeat starts only if the base MouseDown left the button pressed, and the first repeated
    // click comes after FirstRepeat.
    if (FRepeatWhenPressed && InteractionState() == FXControlState::Press) {
        FRepeatTimer.SetInterval(FirstRepeat);
        FRepeatTimer.SetEnabled(true);
    }
}

void FXButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Any release ends the repeat before the base handling runs.
    FRepeatTimer.SetEnabled(false);
    FXWindowsControl::MouseUp(Button, Shift, X, Y);
}

// Each tick clicks, then switches to the shorter NextRepeat interval; the timer stops once the
// button is no longer pressed or repeating was turned off.
void FXButton::RepeatTick() {
    Click();
    FRepeatTimer.SetInterval(NextRepeat);
    if (!FRepeatWhenPressed || InteractionState() != FXControlState::Press) {
        FRepeatTimer.SetEnabled(false);
    }
    Invalidate();
}

void FXButton::KeyDown(WORD Key, TShiftState Shift) {
    // Enter and Space show the pressed state on key down; the click comes from KeyPress and the
    // release from the key-up in WindowProc.
    if (Key == VK_RETURN || Key == VK_SPACE) {
        SetState(FXControlState::Press, false, false);
    }
    FXWindowsControl::KeyDown(Key, Shift);
}

void FXButton::KeyPress(wchar_t Char) {
    if (Char == L'\r' || Char == L' ') {
        Click();
    }
    FXWindowsControl::KeyPress(Char);
}

LRESULT FXButton::WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) {
    // The key-up of Enter or Space returns the state to None and is not passed on.
    if (Message == WM_KEYUP && (WParam == VK_RETURN || WParam == VK_SPACE)) {
        SetState(FXControlState::None, true, false);
        return 0;
    }
    return FXWindowsControl::WindowProc(Message, WParam, LParam);
}

// The kind's action runs first, then the state display, the modal result and finally the base
// Click.
void FXButton::Click() {
    switch (FButtonKind) {
    case FXButtonKind::Toggle:
        SetChecked(!FChecked);
        if (FOnCheck) {
            FOnCheck(this);
        }
        break;
    case FXButtonKind::Dropdown:
        if (FXPopup* menu = FDropDown.Get()) {
            // The menu opens 5 pixels below the button's bottom-left corner, in screen
            // coordinates.
            const POINT at = ClientToScreen({0, Height() + 5});
            menu->Popup(at.x, at.y);
        }
        if (FOnDropDown) {
            FOnDropDown(this);
        }
        break;
    case FXButtonKind::Link:
        // An empty URL skips StartProgram; OnOpenLink fires either way.
        if (!FHyperLinkURL.empty()) {
            StartProgram({L"open", FHyperLinkURL, L"", L"", SW_SHOWNORMAL});
        }
        if (FOnOpenLink) {
            FOnOpenLink(this);
        }
        break;
    default:
        break;
    }
    if (FAutoStateToggle) {
        // With a StateDuration the state is always switched on, which restarts a running
        // countdown; with a duration of 0 each click toggles it.
        SetStateEnabled(FStateDuration != 0 || !FStateEnabled);
    }
    KeepModalResult();
    FXWindowsControl::Click();
}

// The form the button sits on takes its ModalResult, unless the owner vetoes it.
void FXButton::KeepModalResult() {
    TForm* form = Form();
    if (form == nullptr) {
        return;
    }
    // It starts true, so without a handler the form always takes ModalResult; the handler can set
    // it to false.
    bool sendModal = true;
    if (FOnBeforeModalResult) {
        FOnBeforeModalResult(this, sendModal);
    }
    if (sendModal) {
        form->SetModalResult(FModalResult);
    }
}

// Returns the Tag of the first checked FXButton among the parent's controls, this one included, or
// this button's own Tag when none is checked or there is no parent.
int64_t FXButton::GetCheckedTag() const {
    if (Parent() != nullptr) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            const auto* button = dynamic_cast<const FXButton*>(Parent()->Controls(i));
            if (button != nullptr && button->Checked()) {
                return button->Tag();
            }
        }
    }
    return Tag();
}

// Properties

void FXButton::ChangeLayout() {
    UpdateLayout();
    Invalidate();
}

void FXButton::ChangeLook() {
    UpdateColors();
    Invalidate();
}

void FXButton::SetChecked(bool Value) {
    if (Value != FChecked) {
        FChecked = Value;
        // Checked changes the Toggle colours, so colours are recomputed, not only the layout.
        ChangeLook();
        NotifyAccessibility(EVENT_OBJECT_STATECHANGE);
    }
}

void FXButton::SetShowText(bool Value) {
    FShowText = Value;
    ChangeLayout();
}

void FXButton::SetText(const std::wstring& Value) {
    FText = Value;
    ChangeLayout();
    // While the state display is on, a caption change is not announced as a name change.
    if (!FStateEnabled) {
        NotifyAccessibility(EVENT_OBJECT_NAMECHANGE);
    }
}

void FXButton::SetWordWrap(bool Value) {
    FWordWrap = Value;
    ChangeLayout();
}

void FXButton::SetImage(std::unique_ptr<FXIconSelect> Value) {
    // A null image is ignored, so FImage and FStateImage, created in the constructor, are never
    // null.
    if (Value != nullptr) {
        FImage = std::move(Value);
        ChangeLayout();
    }
}

void FXButton::SetImageScale(float Value) {
    FImageScale = Value;
    ChangeLayout();
}

void FXButton::SetImageLayout(FXDrawLayout Value) {
    FImageLayout = Value;
    ChangeLayout();
}

void FXButton::SetLayoutHorizontal(FXLayout Value) {
    FLayoutHorizontal = Value;
    ChangeLayout();
}

void FXButton::SetLayoutVertical(FXLayout Value) {
    FLayoutVertical = Value;
    ChangeLayout();
}

// The kind decides the colours, cursor, chevron column and accessible role, so all of them are
// refreshed.
void FXButton::SetButtonKind(FXButtonKind Value) {
    FButtonKind = Value;
    UpdateColors();
    ChangeLayout();
    NotifyAccessibility(EVENT_OBJECT_STATECHANGE);
}

void FXButton::SetRoundness(int Value) {
    // Roundness and Detail only affect drawing, so they skip the layout pass.
    FRoundness = Value;
    Invalidate();
}

void FXButton::SetMargin(int Value) {
    FMargin = Value;
    ChangeLayout();
}

void FXButton::SetDetail(FXDetailType Value) {
    FDetail = Value;
    Invalidate();
}

void FXButton::SetLineWidth(float Value) {
    FLineWidth = Value;
    ChangeLayout();
}

void FXButton::SetStateText(const std::wstring& Value) {
    FStateText = Value;
    if (FStateEnabled) {
        ChangeLayout();
        NotifyAccessibility(EVENT_OBJECT_NAMECHANGE);
    }
}

void FXButton::SetStateImage(std::unique_ptr<FXIconSelect> Value) {
    if (Value != nullptr) {
        FStateImage = std::move(Value);
        if (FStateEnabled) {
            ChangeLayout();
        }
    }
}

void FXButton::SetStateEnabled(bool Value) {
    if (Value == FStateEnabled) {
        // Switched on again while it runs: the countdown starts over.
        if (Value && FStateTimer.Enabled()) {
            ResetTimer(FStateTimer);
        }
        return;
    }
    FStateEnabled = Value;
    // The timer runs only with a nonzero duration, and its tick switches the state off; with 0 the
    // state stays until it is switched off.
    FStateTimer.SetEnabled(Value && FStateDuration != 0);
    ChangeLayout();
    NotifyAccessibility(EVENT_OBJECT_NAMECHANGE);
}

void FXButton::SetStateDuration(uint32_t Value) {
    // The interval is set on the timer directly, whether or not a countdown is running.
    FStateDuration = Value;
    FStateTimer.SetInterval(Value);
}

// Hooks

void FXButton::Resized() {
    UpdateLayout();
    FXWindowsControl::Resized();
}

void FXButton::ApplyScaling(float Scaling) {
    // Example with Scaling 1.5: LineWidth 1 becomes 1.5, Margin 5 becomes 8 after rounding, and
    // FScale, which ComputeButtonColors copies into the border width, grows as well.
    FXWindowsControl::ApplyScaling(Scaling);
    // ImageScale stays: it counts in line heights, and the font has scaled already.
    FLineWidth *= Scaling;
    FBorderWidth *= Scaling;
    FScale *= Scaling;
    FMargin = static_cast<int>(std::lround(FMargin * Scaling));
    UpdateLayout();
}

// Accessibility

long FXButton::AccRole() const {
    switch (FButtonKind) {
    case FXButtonKind::Toggle:
        return ROLE_SYSTEM_CHECKBUTTON;
    case FXButtonKind::Dropdown:
        return ROLE_SYSTEM_BUTTONMENU;
    case FXButtonKind::Link:
        return ROLE_SYSTEM_LINK;
    default:
        return ROLE_SYSTEM_PUSHBUTTON;
    }
}

long FXButton::AccState() const {
    // Adds checked, has-popup or linked to the base state depending on the kind; an unchecked
    // toggle adds nothing.
    long state = FXWindowsControl::AccState();
    if (FButtonKind == FXButtonKind::Toggle && FChecked) {
        state |= STATE_SYSTEM_CHECKED;
    } else if (FButtonKind == FXButtonKind::Dropdown) {
        state |= STATE_SYSTEM_HASPOPUP;
    } else if (FButtonKind == FXButtonKind::Link) {
        state |= STATE_SYSTEM_LINKED;
    }
    return state;
}

std::wstring FXButton::AccDefaultAction() const {
    switch (FButtonKind) {
    case FXButtonKind::Toggle:
        return FChecked ? L"Uncheck" : L"Check";
    case FXButtonKind::Dropdown:
        return L"Open";
    case FXButtonKind::Link:
        return L"Jump";
    default:
        return L"Press";
    }
}

bool FXButton::AccDoDefaultAction() {
    // A disabled button refuses the action and reports false.
    if (!Enabled()) {
        return false;
    }
    Click();
    return true;
}
