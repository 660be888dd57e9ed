/*
 * Each factory stores one alternative of a std::variant, and the variant's index is the property
 * kind. The typed readers share one template that returns the held alternative or raises
 * EConvertError naming both kinds. Colours, ordinals and event handlers sit in small wrapper
 * structs, so each has an alternative of its own. Equality compares the whole variant, and event
 * values compare only by whether a handler is set.
 */
#include "toolkit/PropertyValue.h"

#include "sysutil/Exceptions.h"

const wchar_t* PropertyKindName(TPropertyKind Kind) {
    // In the order of TPropertyKind.
    static constexpr const wchar_t* Names[] = {L"empty",  L"Boolean",     L"integer", L"floating-point", L"string",
                                               L"colour", L"enumeration", L"object",  L"event",          L"binary"};
    // A value outside the table, such as a TPropertyKind cast from 12, gives "unknown" instead of
    // reading past the array.
    const auto index = static_cast<size_t>(Kind);
    return index < std::size(Names) ? Names[index] : L"unknown";
}

TPropertyValue TPropertyValue::Bool(bool Value) {
    // in_place_type picks the bool alternative by name, so the argument cannot be converted into
    // the int64_t or double alternative.
    return TPropertyValue(TStorage(std::in_place_type<bool>, Value));
}

TPropertyValue TPropertyValue::Integer(int64_t Value) {
    return TPropertyValue(TStorage(std::in_place_type<int64_t>, Value));
}

TPropertyValue TPropertyValue::Float(double Value) {
    return TPropertyValue(TStorage(std::in_place_type<double>, Value));
}

TPropertyValue TPropertyValue::String(std::wstring Value) {
    return TPropertyValue(TStorage(std::in_place_type<std::wstring>, std::move(Value)));
}

TPropertyValue TPropertyValue::Color(TColor Value) {
    // The wrapper gives a colour its own alternative, so it never lands in the integer one even if
    // TColor is an integer type.
    return TPropertyValue(TStorage(TColorValue{Value}));
}

TPropertyValue TPropertyValue::Enum(int Ordinal) {
    return TPropertyValue(TStorage(TEnumValue{Ordinal}));
}

TPropertyValue TPropertyValue::Object(TPersistent* Value) {
    return TPropertyValue(TStorage(std::in_place_type<TPersistent*>, Value));
}

TPropertyValue TPropertyValue::Event(std::any Handler) {
    return TPropertyValue(TStorage(TEventValue{std::move(Handler)}));
}

TPropertyValue TPropertyValue::Binary(std::vector<uint8_t> Value) {
    return TPropertyValue(TStorage(std::in_place_type<std::vector<uint8_t>>, std::move(Value)));
}

template <typename V> const V& TPropertyValue::Held() const {
    if (const V* value = std::get_if<V>(&FValue)) {
        return *value;
    }
    // The kind of an alternative is its place in the storage.
    const TPropertyKind wanted = static_cast<TPropertyKind>(TStorage(std::in_place_type<V>).index());
    throw EConvertError(std::wstring(L"A ") + PropertyKindName(Kind()) + L" value cannot be read as a " +
                        PropertyKindName(wanted) + L" value.");
}

bool TPropertyValue::AsBool() const {
    return Held<bool>();
}

int64_t TPropertyValue::AsInteger() const {
    return Held<int64_t>();
}

double TPropertyValue::AsFloat() const {
    return Held<double>();
}

const std::wstring& TPropertyValue::AsString() const {
    return Held<std::wstring>();
}

TColor TPropertyValue::AsColor() const {
    // The caller gets the bare colour, and the wrapper stays private.
    return Held<TColorValue>().Value;
}

int TPropertyValue::AsEnum() const {
    return Held<TEnumValue>().Ordinal;
}

TPersistent* TPropertyValue::AsObject() const {
    return Held<TPersistent*>();
}

const std::any& TPropertyValue::AsEvent() const {
    return Held<TEventValue>().Handler;
}

const std::vector<uint8_t>& TPropertyValue::AsBinary() const {
    return Held<std::vector<uint8_t>>();
}
