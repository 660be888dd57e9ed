#include "toolkit/Component.h"

#include <algorithm>

TComponent::TComponent(TOwnerArg AOwner) : FOwner(AOwner.Owner()) {
    if (FOwner != nullptr) {
        FOwner->FComponents.push_back(this);
    }
}

TComponent::~TComponent() {
    // Freed without Free (a component on the stack): the others hear of it now.
    NotifyFreed();
    DestroyComponents();
    if (FOwner != nullptr) {
        FOwner->Remove(this);
    }
}

const TPropertyTable& TComponent::StaticProperties() {
    static const TPropertyTable Table =
        TPropertyTableBuilder<TComponent>(L"TComponent", &TPersistent::StaticProperties())
            .String(L"Name", &TComponent::Name, &TComponent::SetName)
            .Integer(L"Tag", &TComponent::Tag, &TComponent::SetTag)
            .Build();
    return Table;
}

void TComponent::Free() noexcept {
    NotifyDestroying();
    // The owned components go while this object is still whole.
    DestroyComponents();
    delete this;
}

void TComponent::NotifyDestroying() {
    if (FDestroying) {
        return;
    }
    FDestroying = true;
    BeforeDestruction();
    NotifyFreed();
    for (TComponent* component : FComponents) {
        component->NotifyDestroying();
    }
}

void TComponent::DestroyComponents() {
    for (TComponent* component : FComponents) {
        component->NotifyDestroying();
    }
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        // Its own components go before its destructor runs, as with Free; it leaves this list
        // in its destructor, so it still knows its owner there.
        last->DestroyComponents();
        delete last;
    }
}

void TComponent::FreeNotification(TComponent& AComponent) {
    if (&AComponent == this ||
        std::find(FFreeNotifies.begin(), FFreeNotifies.end(), &AComponent) != FFreeNotifies.end()) {
        return;
    }
    FFreeNotifies.push_back(&AComponent);
    AComponent.FFreeNotifies.push_back(this);
}

void TComponent::NotifyFreed() {
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        std::erase(other->FFreeNotifies, this);
        other->Notification(*this);
    }
    // While the owner goes too, its components go with it and nobody needs telling.
    if (FOwner != nullptr && !FOwner->FDestroying && !FNotifiedOwner) {
        FNotifiedOwner = true;
        FOwner->Notification(*this);
    }
}

void TComponent::Notification(TComponent& AComponent) {
    for (TComponentLink* link : FLinks) {
        if (link->FTarget == &AComponent) {
            link->Clear();
        }
    }
    for (TComponent* component : FComponents) {
        component->Notification(AComponent);
    }
}

TComponentLink::TComponentLink(TComponent& Holder) : FHolder(Holder) {
    FHolder.FLinks.push_back(this);
}

TComponentLink::~TComponentLink() {
    std::erase(FHolder.FLinks, this);
}

void TComponentLink::Link(TComponent* Value) {
    FTarget = Value;
    if (Value != nullptr) {
        FHolder.FreeNotification(*Value);
    }
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount()) {
        throw ERangeError(L"Component index " + std::to_wstring(Index) + L" is out of range.");
    }
    return FComponents[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const {
    if (FOwner == nullptr) {
        return -1;
    }
    const auto& list = FOwner->FComponents;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

TComponent* TComponent::FindComponent(std::wstring_view AName) const {
    if (AName.empty()) {
        return nullptr;
    }
    for (TComponent* component : FComponents) {
        if (ComparePropertyNames(component->FName, AName) == 0) {
            return component;
        }
    }
    return nullptr;
}

void TComponent::Remove(TComponent* AComponent) {
    const auto found = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (found != FComponents.end()) {
        FComponents.erase(found);
        AComponent->FOwner = nullptr;
    }
}

namespace {

bool IsIdentifierStart(wchar_t C) {
    return (C >= L'A' && C <= L'Z') || (C >= L'a' && C <= L'z') || C == L'_';
}

bool IsIdentifier(const std::wstring& Text) {
    if (Text.empty() || !IsIdentifierStart(Text[0])) {
        return false;
    }
    return std::all_of(Text.begin(), Text.end(),
                       [](wchar_t C) { return IsIdentifierStart(C) || (C >= L'0' && C <= L'9'); });
}

} // namespace

void TComponent::SetName(const std::wstring& Value) {
    if (Value == FName) {
        return;
    }
    if (!Value.empty() && !IsIdentifier(Value)) {
        throw EComponentError(L"\"" + Value + L"\" is not a valid component name.");
    }
    if (FOwner != nullptr && !Value.empty()) {
        TComponent* other = FOwner->FindComponent(Value);
        if (other != nullptr && other != this) {
            throw EComponentError(L"A component named " + Value + L" already exists.");
        }
    }
    FName = Value;
}

void TComponent::EndLoading() {
    FLoading = false;
    Loaded();
}
