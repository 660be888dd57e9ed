// The base of every picture: a bitmap, a PNG, a JPEG, an icon or a GIF. A picture knows its
// size, draws itself stretched into a rectangle of a canvas and reads itself from the bytes of
// its file; a damaged file raises EInvalidGraphic and leaves the picture as it was.
#pragma once

#include "sysutil/Exceptions.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class TBitmap;
class TCanvas;
class TGraphic;

class EInvalidGraphic : public EError {
public:
    using EError::EError;
};

enum class TProgressStage : uint8_t { Starting, Running, Ending };

// Where a picture's decoding stands.
struct TProgressInfo {
    TProgressStage Stage;
    uint8_t PercentDone;
    // The part of the picture decoded so far, in the picture's pixels; empty when decoding failed.
    RECT R;
    // The picture as far as it is decoded, valid during the call; null when there is nothing
    // to show (yet, or any more).
    const TGraphic* Partial;
};

class TGraphic {
public:
    TGraphic() = default;
    virtual ~TGraphic() = default;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    // Whether some pixels are partly or wholly see-through.
    virtual bool Transparent() const = 0;

    // Draws the picture into Dest, stretched to its size. Canvases call this through Draw and
    // StretchDraw, which raise the canvas's notifications.
    virtual void Draw(TCanvas& Canvas, const RECT& Dest) const = 0;
    // Gives Target this picture's size and content: 32 bits with premultiplied alpha when the
    // picture is transparent, else 24 bits.
    virtual void AssignToBitmap(TBitmap& Target) const;

    // Reads the picture from the contents of its file; EInvalidGraphic when they are damaged.
    virtual void LoadFromMemory(std::span<const uint8_t> Data) = 0;
    void LoadFromFile(const std::wstring& FileName);
    // A raw-data (RT_RCDATA) resource of Module.
    void LoadFromResource(HMODULE Module, const std::wstring& Name);

    // Called after the picture changed.
    std::function<void()> OnChange;
    // Called while the picture decodes: Starting, Running as the share done grows, and Ending
    // once (also when the decoding fails, before the error goes on).
    std::function<void(const TProgressInfo&)> OnProgress;

protected:
    void Changed();
};

// Reports one decoding of a graphic through its OnProgress.
class TDecodeProgress {
public:
    explicit TDecodeProgress(const TGraphic& Graphic) : FGraphic(Graphic) {}

    // Runs Decode between Starting and Ending. On success Ending is at 100 % over the whole
    // (new) picture; a failure ends the report where it stopped, then goes on.
    void Run(const std::function<void()>& Decode);
    // Done of Total units are decoded; raises Running when that reaches a further percent.
    void Step(int64_t Done, int64_t Total, const RECT& R, const TGraphic* Partial);

private:
    void Raise(TProgressStage Stage, const RECT& R, const TGraphic* Partial) const;

    const TGraphic& FGraphic;
    uint8_t FPercent = 0;
};

// The whole contents of a file; EOSError naming it when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::wstring& FileName);
// Gives Load the contents of FileName; an EInvalidGraphic it raises gets the file's name added.
void LoadPictureFile(const std::wstring& FileName, const std::function<void(std::span<const uint8_t>)>& Load);
// A raw-data resource's bytes, valid while Module stays loaded; EInvalidGraphic when it is missing.
std::span<const uint8_t> ResourceBytes(HMODULE Module, const std::wstring& Name);
