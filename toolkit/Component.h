// A component: a persistent object with an owner, a name and a tag. The owner keeps the
// components it owns in creation order and frees them (last first) when it is freed; a component
// that is freed earlier leaves its owner's list.
//
// Ownership is part of creation: Owner.Create<TTimer>() makes a component owned by Owner, and only
// the owner can hand out the TOwnerArg a constructor needs for that, so an object on the stack or
// in a std::unique_ptr never has an owner. Freeing runs in two phases: every component of the
// tree first hears BeforeDestruction (while all of them are still whole), then the owned ones are
// deleted, last first, before the owner's own destructor runs. Free a component without owner
// through TComponentPtr (or Free) so that the same holds for it.
//
// A component that refers to another one it does not own holds it in a TComponentRef: when the
// other one is freed, its owner tells every component it owns (Notification), and so does the
// other one every component that asked for it (FreeNotification), and the reference reads null.
#pragma once

#include "toolkit/Persistent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// A bad component name, or a name already used among the owner's components.
class EComponentError : public EError {
public:
    using EError::EError;
};

class TComponent;
class TComponentLink;

// The owner a component is constructed with. Anyone can make the empty one (no owner); one that
// names an owner comes only from TComponent::Create.
class TOwnerArg {
public:
    TOwnerArg() = default;
    TComponent* Owner() const noexcept { return FOwner; }

private:
    friend class TComponent;
    explicit TOwnerArg(TComponent* AOwner) : FOwner(AOwner) {}
    TComponent* FOwner = nullptr;
};

class TComponent : public TPersistent {
public:
    explicit TComponent(TOwnerArg AOwner = {});
    ~TComponent() override;

    static const TPropertyTable& StaticProperties();
    const TPropertyTable& Properties() const override { return StaticProperties(); }

    // A new component owned by this one; the reference stays valid until the owner frees it.
    template <typename T, typename... Args> T& Create(Args&&... Arguments) {
        // The base constructor enters the component into this list; a constructor that throws
        // takes it out again on its way out.
        return *new T(TOwnerArg(this), std::forward<Args>(Arguments)...);
    }
    // Frees the component in two phases (see above). For components without owner, or owned
    // ones freed early.
    void Free() noexcept;

    TComponent* Owner() const noexcept { return FOwner; }
    int ComponentCount() const noexcept { return static_cast<int>(FComponents.size()); }
    // The owned component at Index (creation order); ERangeError outside 0..ComponentCount-1.
    TComponent* Components(int Index) const;
    // The position in the owner's list, or -1 without owner.
    int ComponentIndex() const;
    // The owned component with that name (case-insensitive), or nullptr.
    TComponent* FindComponent(std::wstring_view AName) const;

    const std::wstring& Name() const noexcept { return FName; }
    // Empty, or a letter or underscore followed by letters, digits and underscores, unique
    // (case-insensitive) among the owner's components; otherwise EComponentError.
    void SetName(const std::wstring& Value);
    int64_t Tag() const noexcept { return FTag; }
    void SetTag(int64_t Value) { FTag = Value; }

    // Being read from a stored layout: setters that would re-theme, re-layout or raise events
    // check this and hold back until the layout has been read.
    bool Loading() const noexcept { return FLoading; }
    void BeginLoading() { FLoading = true; }
    // Ends the reading and lets the component react once (Loaded).
    void EndLoading();
    // Set from the first phase of freeing on: the component (or its owner) is going away.
    bool Destroying() const noexcept { return FDestroying; }

    // Each of the two hears Notification when the other one is freed (for components that do
    // not share an owner; siblings hear it from their owner anyway).
    void FreeNotification(TComponent& AComponent);

protected:
    // AComponent is being freed: let go of every reference to it. The base clears this
    // component's references to it and tells the components it owns. Overrides call it.
    virtual void Notification(TComponent& AComponent);
    // Called by EndLoading after the flag is cleared.
    virtual void Loaded() {}
    // The first phase of freeing, while the whole tree is still intact: let go of windows,
    // timers and references to other components. Overrides call the inherited step.
    virtual void BeforeDestruction() {}
    // Both phases for the owned components: each hears BeforeDestruction, then they are deleted,
    // last first. Destructors of classes whose owned components use the class's own members call
    // it first, for the components freed without Free.
    void DestroyComponents();

private:
    friend class TComponentLink;

    void NotifyDestroying();
    // Tells those that asked and the owner that this component is going, once.
    void NotifyFreed();
    void Remove(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    std::vector<TComponentLink*> FLinks;
    std::wstring FName;
    int64_t FTag = 0;
    bool FLoading = false;
    bool FDestroying = false;
    bool FNotifiedOwner = false;
};

// The part of a TComponentRef its holder's Notification clears.
class TComponentLink {
public:
    explicit TComponentLink(TComponent& Holder);
    virtual ~TComponentLink();
    TComponentLink(const TComponentLink&) = delete;
    TComponentLink& operator=(const TComponentLink&) = delete;

protected:
    // Follows Value (nullptr for none or for an object that is no component).
    void Link(TComponent* Value);
    // The component referred to is gone.
    virtual void Clear() noexcept { FTarget = nullptr; }

private:
    friend class TComponent;

    TComponent& FHolder;
    TComponent* FTarget = nullptr;
};

// A reference from Holder to an object it does not own; when the object is a component, the
// reference reads null once that component is freed. T may be an interface that components
// implement.
template <typename T> class TComponentRef : public TComponentLink {
public:
    explicit TComponentRef(TComponent& Holder) : TComponentLink(Holder) {}
    T* Get() const noexcept { return FValue; }
    void Set(T* Value) {
        FValue = Value;
        if constexpr (std::is_polymorphic_v<T>) {
            Link(dynamic_cast<TComponent*>(Value));
        } else {
            Link(Value);
        }
    }

private:
    void Clear() noexcept override {
        TComponentLink::Clear();
        FValue = nullptr;
    }

    T* FValue = nullptr;
};

// Frees a component through Free, for std::unique_ptr.
struct TComponentFree {
    void operator()(TComponent* Component) const noexcept { Component->Free(); }
};
template <typename T> using TComponentPtr = std::unique_ptr<T, TComponentFree>;

// A component without owner, freed in two phases when the pointer goes.
template <typename T, typename... Args> TComponentPtr<T> MakeComponent(Args&&... Arguments) {
    if constexpr (std::is_constructible_v<T, TOwnerArg, Args...>) {
        return TComponentPtr<T>(new T(TOwnerArg(), std::forward<Args>(Arguments)...));
    } else {
        return TComponentPtr<T>(new T(std::forward<Args>(Arguments)...));
    }
}
