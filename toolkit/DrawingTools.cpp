/*
 * Builds the GDI objects behind the brush and the pen; each Handle passes Current a maker that
 * reads the colour and style, so a new object is made only after a change.
 */
#include "toolkit/DrawingTools.h"

#include "sysutil/Exceptions.h"

HBRUSH TBrush::Handle() const {
    return Current([this] {
        if (Style() == TBrushStyle::Clear) {
            LOGBRUSH hollow{BS_HOLLOW, 0, 0};
            return CreateBrushIndirect(&hollow);
        }
        return CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color())));
    });
}

void TPen::SetWidth(int Value) {
    if (Value < 0) {
        throw ERangeError(L"A pen width cannot be negative.");
    }
    FWidth = Value;
    Changed();
}

HPEN TPen::Handle() const {
    return Current([this] {
        // Indexed by the TPenStyle value, so this order must stay the same as the enum's.
        static constexpr int GdiStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_NULL};
        return CreatePen(GdiStyles[static_cast<int>(Style())], FWidth, static_cast<COLORREF>(ColorToRGB(Color())));
    });
}
