// A top-level form. It is one of the application's open forms from its construction to its
// destruction, which is how the theme manager reaches it. Its window is made when it is first
// shown (or asked for); it then scales itself and its controls from the 96 DPI they are designed
// at to its monitor's DPI, and again on every DPI change (per-monitor DPI).
#pragma once

#include "toolkit/Font.h"
#include "toolkit/GlassFrame.h"
#include "toolkit/WinControl.h"

#include <cstdint>

enum class TFormBorderStyle : uint8_t { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
enum class TPosition : uint8_t { Designed, ScreenCenter, MainFormCenter, OwnerFormCenter };
enum class TCloseAction : uint8_t { None, Hide, Free };
// The system's buttons of a window with a caption, as a set.
enum TBorderIcon : uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = uint8_t;

// Modal results (0 while a modal form is open).
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

using TCloseEvent = std::function<void(TPersistent* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TPersistent* Sender, bool& CanClose)>;

class TForm : public TWinControl {
public:
    // Usually owned by the application, which frees the forms left at its end.
    explicit TForm(TOwnerArg AOwner = {});
    ~TForm() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    const std::wstring& Caption() const noexcept { return FCaption; }
    void SetCaption(const std::wstring& Value);
    TFormBorderStyle BorderStyle() const noexcept { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle Value);
    TPosition Position() const noexcept { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    // Minimize and maximize boxes only for the single and sizeable styles and with the system
    // menu; the help button only with the system menu and without those boxes.
    TBorderIcons BorderIcons() const noexcept { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    // The client area's size; the window's size follows from the border style (a stored layout
    // gives BorderStyle first).
    void SetClientSize(int AWidth, int AHeight);
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
    void SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }
    // What the form writes its own text with; it scales with the form.
    TFont& Font() noexcept { return FFont; }

    // Window alpha (0 to 255) and colour key: the window becomes layered while either is on.
    bool AlphaBlend() const noexcept { return FAlphaBlend; }
    void SetAlphaBlend(bool Value);
    uint8_t AlphaBlendValue() const noexcept { return FAlphaBlendValue; }
    void SetAlphaBlendValue(uint8_t Value);
    bool TransparentColor() const noexcept { return FTransparentColor; }
    void SetTransparentColor(bool Value);
    TColor TransparentColorValue() const noexcept { return FTransparentColorValue; }
    void SetTransparentColorValue(TColor Value);

    // The window frame reaching into the client area; its glass area paints black, which the
    // desktop shows as glass.
    TGlassFrame& GlassFrame() noexcept { return FGlassFrame; }
    // Whether Control, somewhere on this form, is painted on the glass now.
    bool ControlOnGlass(const TControl& Control) const;

    // The DPI the form's measures are at now (96 until the window exists).
    int PixelsPerInch() const noexcept { return FPixelsPerInch; }
    // Scales the form and its controls by M / D.
    void ScaleBy(int M, int D);

    void Show();
    void Hide() { SetVisible(false); }
    // Shows the form, disables the program's other windows and runs messages until ModalResult
    // is set (or the program ends); returns it. Closing a modal form gives mrCancel.
    int ShowModal();
    int ModalResult() const noexcept { return FModalResult; }
    void SetModalResult(int Value) { FModalResult = Value; }
    bool Modal() const noexcept { return FModal; }
    // Asks OnCloseQuery, then does what OnClose decides: hide (the default), free or nothing.
    void Close();
    // Frees the form once the message being handled is done.
    void Release();

    TWinControl* ActiveControl() const;
    // The next focusable tab stop after Current (or before it with Forward false), wrapping around.
    TWinControl* FindNextControl(TWinControl* Current, bool Forward);
    // The key pre-processing before dialog navigation, for a key pressed in Control: Tab and
    // Shift+Tab move through the tab order, arrows move among the control's siblings, Enter and
    // Escape go to DialogKey; the focused control may keep any of them (WantKey). True when the
    // key was used.
    bool PreProcessKey(TWinControl& Control, WORD Key, TShiftState Shift);

    void SetVisible(bool Value) override;
    void ChangeScale(int M, int D) override;
    void Paint(TCanvas& Canvas) override;

    const TNotifyEvent& OnShow() const noexcept { return FOnShow; }
    void SetOnShow(TNotifyEvent Value) { FOnShow = std::move(Value); }
    const TCloseEvent& OnClose() const noexcept { return FOnClose; }
    void SetOnClose(TCloseEvent Value) { FOnClose = std::move(Value); }
    const TCloseQueryEvent& OnCloseQuery() const noexcept { return FOnCloseQuery; }
    void SetOnCloseQuery(TCloseQueryEvent Value) { FOnCloseQuery = std::move(Value); }

protected:
    bool TopLevel() const noexcept override { return true; }
    void CreateParams(TCreateParams& Params) override;
    void HandleCreated() override;
    LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override;
    // After the form became visible.
    virtual void DoShow();
    // The tracking limits of the window (WM_GETMINMAXINFO): the size constraints.
    virtual void GetMinMaxInfo(MINMAXINFO& Info);

private:
    void ApplyLayered();
    void ApplyGlassFrame();
    void PlaceWindow();
    // Puts a new border style or new border icons into effect on the window.
    void ApplyWindowStyle();
    // What the frame adds to the client area.
    SIZE FrameExtent() const;
    DWORD WindowStyle() const;
    DWORD WindowExStyle() const;

    LRESULT OnCloseMessage();
    LRESULT OnDpiChanged(WPARAM WParam, LPARAM LParam);
    LRESULT OnGetMinMaxInfo(LPARAM LParam);
    LRESULT OnRelease();
    LRESULT OnNcHitTest(WPARAM WParam, LPARAM LParam);

    std::wstring FCaption;
    TFormBorderStyle FBorderStyle = TFormBorderStyle::Sizeable;
    TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TFont FFont;
    TPosition FPosition = TPosition::Designed;
    bool FAlphaBlend = false;
    uint8_t FAlphaBlendValue = 255;
    bool FTransparentColor = false;
    TColor FTransparentColorValue = 0;
    TGlassFrame FGlassFrame;
    int FPixelsPerInch = USER_DEFAULT_SCREEN_DPI;
    int FModalResult = mrNone;
    bool FModal = false;
    bool FShownOnce = false;
    TNotifyEvent FOnShow;
    TCloseEvent FOnClose;
    TCloseQueryEvent FOnCloseQuery;
};
