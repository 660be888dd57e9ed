/*
 * Reads a JSON layout into an existing root component. The root's class is checked first. The
 * reader then walks the tree: each child is made by a registered factory, owned by the root and
 * parented to the nearest enclosing TWinControl, and then gets its properties through the property
 * tables. Component references given by name are only recorded and are set after the whole tree
 * exists, so a name may refer to a component that appears later. On any failure the created
 * components are freed; on success each loading component ends loading in the order it began.
 */
#include "toolkit/LayoutReader.h"

#include "sysutil/Utf8.h"
#include "toolkit/Control.h"
#include "toolkit/Graphic.h"
#include "toolkit/Timer.h"
#include "toolkit/WinControl.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace {

// Keeps the members in the order the file gives them: a setter may depend on a property set before it.
using TJson = nlohmann::ordered_json;

// The new component is owned by Owner, which ReadChild always passes as the root.
template <typename T> TComponent& Make(TComponent& Owner) {
    return Owner.Create<T>();
}

// The toolkit's own classes; the framework registers its controls beside them.
std::map<std::wstring, TComponentClasses::TFactory, std::less<>>& ClassList() {
    // A function-local static, so registrations through Add always find the map built, whatever
    // the order of static initialisation.
    static std::map<std::wstring, TComponentClasses::TFactory, std::less<>> list{
        {L"TControl", &Make<TControl>},
        {L"TWinControl", &Make<TWinControl>},
        {L"TTimer", &Make<TTimer>},
    };
    return list;
}

// Strict base64: the standard alphabet, padded to whole groups of four.
std::vector<uint8_t> DecodeBase64(const std::string& Text) {
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Empty text passes this check and yields no bytes.
    if (Text.size() % 4 != 0) {
        throw EConvertError(L"The base64 text has a length that is not a multiple of 4.");
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(Text.size() / 4 * 3);
    for (size_t group = 0; group < Text.size(); group += 4) {
        uint32_t bits = 0;
        int padding = 0;
        for (size_t i = 0; i < 4; ++i) {
            const char c = Text[group + i];
            const bool last = group + 4 == Text.size();
            // '=' counts only in the last group, at position 3, or at position 2 when position 3
            // is also '='. So "QUI=" and "QQ==" are read, while "Q=Q=" fails on the '=' at
            // position 1.
            if (c == '=' && last && i >= 2 && (i == 3 || Text[group + 3] == '=')) {
                ++padding;
                // Shifting in zero bits keeps the group aligned at 24 bits, so the byte extraction
                // below is the same for padded groups.
                bits <<= 6;
                continue;
            }
            const size_t value = alphabet.find(c);
            if (value == std::string_view::npos || padding > 0) {
                throw EConvertError(L"The base64 text has a character that does not belong there.");
            }
            bits = (bits << 6) | static_cast<uint32_t>(value);
        }
        for (int i = 0; i < 3 - padding; ++i) {
            // Bytes are taken from the top of the 24 bits, with shifts 16, 8 and 0. Example:
            // "QUI=" gives 16, 20, 8 and a pad, so bits is 0x414200 and the bytes are 0x41 and
            // 0x42.
            bytes.push_back(static_cast<uint8_t>(bits >> (16 - 8 * i)));
        }
    }
    return bytes;
}

TColor ParseColor(const TJson& Value) {
    // Negative numbers, fractions and values above 0xFFFFFF fall through to the error.
    if (Value.is_number_unsigned() && Value.get<uint64_t>() <= 0xFFFFFF) {
        return static_cast<TColor>(Value.get<uint64_t>());
    }
    if (Value.is_string()) {
        const std::string text = Value.get<std::string>();
        if (text.size() == 7 && text[0] == '#' &&
            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            const auto rgb = static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
            // Red and blue swap places to get the 0x00BBGGRR order: "#102030" becomes 0x302010.
            return static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
        }
    }
    throw EConvertError(L"A colour is a number 0x00BBGGRR or a text \"#RRGGBB\".");
}

// Reads one document into one root. It holds references to the caller's name and handlers, so it
// lives only inside ReadLayout.
class TReader {
public:
    TReader(TComponent& Root, const std::wstring& LayoutName, const TEventHandlers& Handlers)
        : FRoot(Root), FLayoutName(LayoutName), FHandlers(Handlers) {}

    void Read(const TJson& Document) {
        try {
            CheckRootClass(Document);
            // The root comes first in FLoading, so it ends loading first. It is never put into
            // FCreated, so a failure never frees it.
            FLoading.push_back(&FRoot);
            FRoot.BeginLoading();
            ReadComponent(Document, FRoot, dynamic_cast<TWinControl*>(&FRoot));
            ResolveReferences();
        } catch (...) {
            // Created components are freed newest first, then the root's loading is ended and the
            // error is passed on.
            for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) {
                (*it)->Free();
            }
            FRoot.EndLoading();
            throw;
        }
        // Loading ends in the order it began: the root, then the children depth-first in document
        // order.
        for (TComponent* component : FLoading) {
            component->EndLoading();
        }
    }

private:
    // An object property named by a component name. It is kept until every component of the layout
    // exists.
    struct TReference {
        TPersistent* Object;
        const TPropertyInfo* Info;
        std::wstring Target;
        std::wstring Where;
    };

    [[noreturn]] void Fail(const std::wstring& Where, const std::wstring& Message) const {
        throw ELayoutError(L"The stored layout " + FLayoutName + L" cannot be read (" + Where + L"): " + Message);
    }

    static std::wstring Text(const TJson& Value) { return Utf8ToWide(Value.get<std::string>()); }

    void CheckRootClass(const TJson& Document) {
        if (!Document.is_object() || !Document.contains("class") || !Document["class"].is_string()) {
            Fail(L"top", L"the layout is not an object naming its class.");
        }
        const std::wstring wanted = Text(Document["class"]);
        // Walks up the class chain, so a layout naming a base class also fits a root of a derived
        // class.
        for (const TPropertyTable* table = &FRoot.Properties(); table != nullptr; table = table->Parent()) {
            if (ComparePropertyNames(table->ClassName(), wanted) == 0) {
                return;
            }
        }
        Fail(L"top", L"it is made for a " + wanted + L", not for a " + FRoot.ClassName() + L".");
    }

    void ReadComponent(const TJson& Node, TComponent& Component, TWinControl* Container) {
        // The name used in messages: the stored name, or else the class name.
        const std::wstring where = Node.contains("name") ? Text(Node["name"]) : Component.ClassName();
        try {
            // The root keeps its own name; only created components take the stored one. A SetName
            // error becomes a layout error.
            if (Node.contains("name") && &Component != &FRoot) {
                Component.SetName(Text(Node["name"]));
            }
        } catch (const EError& error) {
            Fail(where, error.Message());
        }
        // A component's properties are set before its children are made.
        if (Node.contains("properties")) {
            ReadProperties(Node["properties"], Component, where);
        }
        if (!Node.contains("components")) {
            return;
        }
        if (!Node["components"].is_array()) {
            Fail(where, L"\"components\" is not a list.");
        }
        for (const TJson& child : Node["components"]) {
            ReadChild(child, Container, where);
        }
    }

    void ReadChild(const TJson& Node, TWinControl* Container, const std::wstring& Where) {
        if (!Node.is_object() || !Node.contains("class") || !Node["class"].is_string()) {
            Fail(Where, L"a component without its class.");
        }
        const std::wstring className = Text(Node["class"]);
        const TComponentClasses::TFactory* factory = TComponentClasses::Find(className);
        if (factory == nullptr) {
            Fail(Where, L"the class " + className + L" is unknown.");
        }
        // Every component is owned by the root, however deeply it is nested; nesting decides only
        // the parent.
        TComponent& component = (*factory)(FRoot);
        // Recorded as soon as it exists, so a failure anywhere later frees it.
        FCreated.push_back(&component);
        FLoading.push_back(&component);
        component.BeginLoading();
        auto* control = dynamic_cast<TControl*>(&component);
        // A component that is not a control, or one with no enclosing TWinControl, gets no parent.
        if (control != nullptr && Container != nullptr) {
            control->SetParent(Container);
        }
        auto* container = dynamic_cast<TWinControl*>(&component);
        // A component that is not a TWinControl passes the enclosing container on to its own
        // children.
        ReadComponent(Node, component, container != nullptr ? container : Container);
    }

    void ReadProperties(const TJson& Properties, TPersistent& Object, const std::wstring& Where) {
        if (!Properties.is_object()) {
            Fail(Where, L"\"properties\" is not an object.");
        }
        // Members come in file order because the JSON type is ordered.
        for (const auto& [key, value] : Properties.items()) {
            const std::wstring name = Utf8ToWide(key);
            // The object's own table is used, so inside a sub-object the names are the
            // sub-object's properties.
            const TPropertyInfo* info = Object.Properties().Find(name);
            if (info == nullptr) {
                Fail(Where, L"the property " + name + L" does not exist on " + Object.ClassName() + L".");
            }
            try {
                ReadProperty(*info, value, Object, Where + L"." + info->Name);
            } catch (const ELayoutError&) {
                throw;
            } catch (const EError& error) {
                Fail(Where + L"." + info->Name, error.Message());
            } catch (const TJson::exception&) {
                Fail(Where + L"." + info->Name, L"the value is not of the property's kind.");
            }
        }
    }

    void ReadProperty(const TPropertyInfo& Info, const TJson& Value, TPersistent& Object, const std::wstring& Where) {
        // A nested object fills in the existing sub-object. This is checked before read-only, so
        // read-only sub-object properties can still be filled.
        if (Info.Kind == TPropertyKind::Object && Value.is_object()) {
            // A sub-object the object owns: its own properties, nested.
            TPersistent* sub = Info.Get(Object).AsObject();
            if (sub == nullptr) {
                Fail(Where, L"there is no object to fill in.");
            }
            ReadProperties(Value, *sub, Where);
            return;
        }
        if (Info.ReadOnly()) {
            Fail(Where, L"the property is read-only.");
        }
        // A string is a component's name and is resolved after the whole tree is read. Null goes
        // on to ValueFor.
        if (Info.Kind == TPropertyKind::Object && Value.is_string()) {
            FReferences.push_back({&Object, &Info, Text(Value), Where});
            return;
        }
        Info.Set(Object, ValueFor(Info, Value, Where));
    }

    TPropertyValue ValueFor(const TPropertyInfo& Info, const TJson& Value, const std::wstring& Where) const {
        switch (Info.Kind) {
        case TPropertyKind::Bool:
            return TPropertyValue::Bool(Value.get<bool>());
        case TPropertyKind::Integer:
            if (Info.IsSet()) {
                return TPropertyValue::Integer(SetBits(Info, Value, Where));
            }
            // Checked explicitly so that a value like 1.5 is refused rather than converted by get.
            if (!Value.is_number_integer()) {
                Fail(Where, L"the value is not a whole number.");
            }
            return TPropertyValue::Integer(Value.get<int64_t>());
        case TPropertyKind::Float:
            return TPropertyValue::Float(Value.get<double>());
        case TPropertyKind::String:
            return TPropertyValue::String(Text(Value));
        case TPropertyKind::Color:
            return TPropertyValue::Color(ParseColor(Value));
        case TPropertyKind::Enum: {
            const std::wstring member = Text(Value);
            const int ordinal = Info.EnumOrdinal(member);
            if (ordinal < 0) {
                Fail(Where, L"\"" + member + L"\" is not one of its values.");
            }
            return TPropertyValue::Enum(ordinal);
        }
        case TPropertyKind::Object:
            // Only null reaches here, because nested objects and names are handled in
            // ReadProperty.
            if (!Value.is_null()) {
                Fail(Where, L"an object is a nested object, a component's name or null.");
            }
            return TPropertyValue::Object(nullptr);
        case TPropertyKind::Event: {
            const std::wstring handler = Text(Value);
            const std::any* found = FHandlers.Find(handler);
            if (found == nullptr) {
                Fail(Where, L"the handler " + handler + L" is not offered by the form.");
            }
            return TPropertyValue::Event(*found);
        }
        case TPropertyKind::Binary:
            return TPropertyValue::Binary(DecodeBase64(Value.get<std::string>()));
        case TPropertyKind::Empty:
            break;
        }
        // The Empty kind ends here.
        Fail(Where, L"the property cannot be stored.");
    }

    // A set is a list of its members' names.
    int64_t SetBits(const TPropertyInfo& Info, const TJson& Value, const std::wstring& Where) const {
        if (!Value.is_array()) {
            Fail(Where, L"a set is a list of member names.");
        }
        int64_t bits = 0;
        for (const TJson& item : Value) {
            const std::wstring member = Text(item);
            const int bit = Info.EnumOrdinal(member);
            if (bit < 0) {
                Fail(Where, L"\"" + member + L"\" is not one of its members.");
            }
            // Each member's ordinal is its bit. Members with ordinals 0 and 2 give 0b101 = 5; a
            // repeated member sets the same bit again.
            bits |= int64_t{1} << bit;
        }
        return bits;
    }

    void ResolveReferences() {
        for (const TReference& reference : FReferences) {
            // The root's own name means the root; any other name is looked up with the root's
            // FindComponent.
            TComponent* target = ComparePropertyNames(reference.Target, FRoot.Name()) == 0
                                     ? &FRoot
                                     : FRoot.FindComponent(reference.Target);
            if (target == nullptr) {
                Fail(reference.Where, L"there is no component named " + reference.Target + L".");
            }
            try {
                reference.Info->Set(*reference.Object, TPropertyValue::Object(target));
            } catch (const EError& error) {
                Fail(reference.Where, error.Message());
            }
        }
    }

    TComponent& FRoot;
    const std::wstring& FLayoutName;
    const TEventHandlers& FHandlers;
    std::vector<TComponent*> FCreated;
    std::vector<TComponent*> FLoading;
    std::vector<TReference> FReferences;
};

} // namespace

// A linear scan with ComparePropertyNames instead of the map's exact lookup, so class names match
// the way property names do.
const TComponentClasses::TFactory* TComponentClasses::Find(std::wstring_view ClassName) {
    for (const auto& [name, factory] : ClassList()) {
        if (ComparePropertyNames(name, ClassName) == 0) {
            return &factory;
        }
    }
    return nullptr;
}

void TComponentClasses::Add(const std::wstring& ClassName, TFactory Factory) {
    // Registering a name again replaces its earlier factory.
    ClassList()[ClassName] = std::move(Factory);
}

const std::any* TEventHandlers::Find(const std::wstring& Name) const {
    for (const auto& [name, handler] : FHandlers) {
        if (ComparePropertyNames(name, Name) == 0) {
            return &handler;
        }
    }
    return nullptr;
}

void ReadLayout(TComponent& Root, std::string_view Json, const std::wstring& LayoutName,
                const TEventHandlers& Handlers) {
    // Parsing without exceptions gives a discarded value for invalid JSON, which is turned into an
    // ELayoutError.
    const TJson document = TJson::parse(Json, nullptr, false);
    if (document.is_discarded()) {
        throw ELayoutError(L"The stored layout " + LayoutName + L" is not valid JSON.");
    }
    TReader(Root, LayoutName, Handlers).Read(document);
}

void ReadLayoutResource(TComponent& Root, const std::wstring& ResourceName, const TEventHandlers& Handlers) {
    std::span<const uint8_t> bytes;
    try {
        bytes = ResourceBytes(nullptr, ResourceName);
    } catch (const EError&) {
        throw ELayoutError(L"The stored layout " + ResourceName + L" is missing from the program.");
    }
    ReadLayout(Root, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), ResourceName,
               Handlers);
}
