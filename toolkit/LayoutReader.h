// Stored layouts: one JSON document (UTF-8) per form, read into an existing form through the
// property tables. The one reader for every form.
//
//     { "class": "TForm", "name": "Gallery",
//       "properties": { "Caption": "Gallery", "Width": 640, "Margins": { "Left": 4 },
//                       "Picture": { "ResourceName": "LOGO" }, "OnShow": "GalleryShow" },
//       "components": [ { "class": "TWinControl", "name": "Page", "properties": { ... },
//                         "components": [ ... ] } ] }
//
// Every component is owned by the form; a control nested in another control's "components"
// gets that control as parent. Property values follow the property's kind: Booleans, numbers
// and strings as they are, colours as 0x00BBGGRR numbers or "#RRGGBB", enumerations by member
// name, sets as lists of member names ("BorderIcons": ["biSystemMenu", "biMinimize"], [] for
// none), sub-objects as nested objects of their own properties, component references by name
// (held in a TComponentRef, so that they read null once the component is freed), events by the
// name of a handler the form registered, binary properties as base64 text. While the layout is
// read every component reports Loading(); each gets Loaded once at the end.
#pragma once

#include "sysutil/Exceptions.h"
#include "toolkit/Component.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// A layout that cannot be read: the message names the layout, the component and the property.
class ELayoutError : public EError {
public:
    using EError::EError;
};

// The classes a layout may name.
class TComponentClasses {
public:
    using TFactory = std::function<TComponent&(TComponent& Owner)>;

    // TControl, TWinControl and TTimer are known from the start.
    template <typename T> static void Register(const std::wstring& ClassName) {
        Add(ClassName, [](TComponent& Owner) -> TComponent& { return Owner.Create<T>(); });
    }
    // Nullptr for a class that was never registered.
    static const TFactory* Find(std::wstring_view ClassName);

private:
    static void Add(const std::wstring& ClassName, TFactory Factory);
};

// The handlers a form offers to its layout, by name. Each is stored as the event's own
// std::function type (TNotifyEvent, TMouseEvent, ...).
class TEventHandlers {
public:
    template <typename TEvent> void Add(const std::wstring& Name, TEvent Handler) {
        FHandlers[Name] = std::any(std::move(Handler));
    }
    const std::any* Find(const std::wstring& Name) const;

private:
    std::map<std::wstring, std::any> FHandlers;
};

// Reads Json (the layout named LayoutName in messages) into Root, whose class must be the one
// the layout names or derive from it. ELayoutError for bad JSON, an unknown class or property, a
// value of the wrong kind or an unknown handler; what was made of the layout is then freed.
void ReadLayout(TComponent& Root, std::string_view Json, const std::wstring& LayoutName,
                const TEventHandlers& Handlers);
// The same for a raw-data resource of the program.
void ReadLayoutResource(TComponent& Root, const std::wstring& ResourceName, const TEventHandlers& Handlers);
