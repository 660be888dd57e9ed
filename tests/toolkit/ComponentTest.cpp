/*
 * Tests TComponent ownership, names, properties, references and loading. An owner lists its
 * components in creation order and frees them newest first, each owned subtree before its own
 * root. Freeing runs in two phases: BeforeDestruction over the whole tree, then deletion while the
 * owner is still whole. A component that is freed early, or whose constructor throws, leaves its
 * owner's list. TComponentRef reads null once its target is gone, and EndLoading clears the
 * loading flag before calling Loaded.
 */
#include "toolkit/Component.h"
#include "sysutil/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records its own destruction, and whether its owner's list still held it then.
class TTracked : public TComponent {
public:
    // The log is held by reference, so each test declares its vector before the owner to keep it
    // alive through the destructors.
    TTracked(TOwnerArg AOwner, std::wstring AName, std::vector<std::wstring>& ALog) : TComponent(AOwner), FLog(ALog) {
        SetName(AName);
    }
    // Appends on destruction, so the log reads in the order the components were freed.
    ~TTracked() override { FLog.push_back(Name()); }

private:
    std::vector<std::wstring>& FLog;
};

class TLoadable : public TComponent {
public:
    using TComponent::TComponent;
    int LoadedCalls = 0;
    // Starts true, so the check below passes only if Loaded ran and saw Loading() false.
    bool LoadingSeenInLoaded = true;

protected:
    void Loaded() override {
        ++LoadedCalls;
        LoadingSeenInLoaded = Loading();
    }
};

TEST(Component, OwnerKeepsCreationOrderAndFreesLastFirst) {
    std::vector<std::wstring> freed;
    auto owner = MakeComponent<TComponent>();
    auto* a = &owner->Create<TTracked>(L"A", freed);
    auto* b = &owner->Create<TTracked>(L"B", freed);
    // c sits in b's list at index 0 and not in owner's, so owner counts 3.
    auto* c = &b->Create<TTracked>(L"C", freed); // owned by b, not by the top owner
    auto* d = &owner->Create<TTracked>(L"D", freed);

    ASSERT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(0), a);
    EXPECT_EQ(owner->Components(1), b);
    EXPECT_EQ(owner->Components(2), d);
    EXPECT_EQ(d->ComponentIndex(), 2);
    EXPECT_EQ(c->ComponentIndex(), 0);
    // -1 for a component without owner.
    EXPECT_EQ(owner->ComponentIndex(), -1);
    EXPECT_EQ(c->Owner(), b);
    EXPECT_THROW(owner->Components(3), ERangeError);
    EXPECT_THROW(owner->Components(-1), ERangeError);

    owner.reset();
    // B's own component goes before B's destructor runs.
    EXPECT_EQ(freed, (std::vector<std::wstring>{L"D", L"C", L"B", L"A"}));
}

TEST(Component, FreedEarlyLeavesItsOwnersList) {
    std::vector<std::wstring> freed;
    TComponent owner;
    auto* a = &owner.Create<TTracked>(L"A", freed);
    auto* b = &owner.Create<TTracked>(L"B", freed);
    auto* c = &owner.Create<TTracked>(L"C", freed);
    // Removing b from the middle moves c from index 2 to index 1.
    b->Free();
    ASSERT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(owner.Components(0), a);
    EXPECT_EQ(owner.Components(1), c);
    EXPECT_EQ(c->ComponentIndex(), 1);
    EXPECT_EQ(owner.FindComponent(L"B"), nullptr);
}

// Both sides of the two-phase teardown log what they see into one list.
class TLoggingOwner : public TComponent {
public:
    TLoggingOwner(TOwnerArg AOwner, std::vector<std::wstring>& ALog) : TComponent(AOwner), FLog(ALog) {}
    ~TLoggingOwner() override { FLog.push_back(L"owner deleted"); }
    std::vector<std::wstring>& Log() { return FLog; }

protected:
    void BeforeDestruction() override { FLog.push_back(L"owner before"); }

private:
    std::vector<std::wstring>& FLog;
};

class TLoggingChild : public TComponent {
public:
    TLoggingChild(TOwnerArg AOwner, const wchar_t* AName) : TComponent(AOwner) { SetName(AName); }
    ~TLoggingChild() override {
        // A half-destroyed owner would no longer be a TLoggingOwner.
        auto* owner = dynamic_cast<TLoggingOwner*>(Owner());
        if (owner != nullptr) {
            // The suffix shows whether the owner is itself being freed; freeing only the child
            // leaves it off.
            owner->Log().push_back(Name() + L" deleted, owner whole" + (owner->Destroying() ? L" and going" : L""));
        }
    }

protected:
    // Assumes a TLoggingOwner owner, as in every use here.
    void BeforeDestruction() override { static_cast<TLoggingOwner*>(Owner())->Log().push_back(Name() + L" before"); }
};

TEST(Component, FreeingWarnsTheWholeTreeFirstThenDeletesWhileTheOwnerIsWhole) {
    std::vector<std::wstring> log;
    auto owner = MakeComponent<TLoggingOwner>(log);
    owner->Create<TLoggingChild>(L"first");
    owner->Create<TLoggingChild>(L"second");
    owner.reset();
    // Order: the owner's BeforeDestruction, then each child's in creation order, then the children
    // deleted newest first, then the owner.
    EXPECT_EQ(log, (std::vector<std::wstring>{L"owner before", L"first before", L"second before",
                                              L"second deleted, owner whole and going",
                                              L"first deleted, owner whole and going", L"owner deleted"}));

    // An owned component freed early goes through both phases alone.
    log.clear();
    auto other = MakeComponent<TLoggingOwner>(log);
    other->Create<TLoggingChild>(L"kept");
    other->Create<TLoggingChild>(L"early").Free();
    EXPECT_EQ(log, (std::vector<std::wstring>{L"early before", L"early deleted, owner whole"}));
    EXPECT_EQ(other->ComponentCount(), 1);
}

TEST(Component, AConstructorThatThrowsLeavesNothingInTheOwner) {
    struct TFailing : TComponent {
        // The TComponent base is already built when this throws, yet the owner's count stays 0.
        explicit TFailing(TOwnerArg AOwner) : TComponent(AOwner) { throw EComponentError(L"no"); }
    };
    TComponent owner;
    EXPECT_THROW(owner.Create<TFailing>(), EComponentError);
    EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Component, NamesAreIdentifiersUniqueAmongSiblings) {
    TComponent owner;
    auto* first = &owner.Create<TComponent>();
    first->SetName(L"Navigation_Next");
    auto* second = &owner.Create<TComponent>();

    EXPECT_EQ(owner.FindComponent(L"navigation_next"), first) << "names compare without case";
    EXPECT_THROW(second->SetName(L"NAVIGATION_NEXT"), EComponentError);
    // A leading digit, a space, a dash and a non-ASCII letter are all refused; "_Page2" below
    // shows that a leading underscore is accepted.
    for (const wchar_t* bad : {L"1st", L"with space", L"dash-name", L"Umlaut\u00e4"}) {
        EXPECT_THROW(second->SetName(bad), EComponentError) << bad;
    }
    EXPECT_TRUE(second->Name().empty()) << "a refused name leaves the old one";
    second->SetName(L"_Page2");
    // Matching its own name is no clash with a sibling.
    first->SetName(L"Navigation_Next"); // renaming to its own name is fine
    // An empty name is allowed and leaves the component unnamed.
    first->SetName(L"");
    EXPECT_EQ(owner.FindComponent(L""), nullptr) << "unnamed components are not found by the empty name";
}

TEST(Component, NameAndTagAreProperties) {
    TComponent component;
    // Property names match without case: "name", "Tag" and "TAG" all reach the same properties.
    component.SetProperty(L"name", TPropertyValue::String(L"Page_Welcome"));
    component.SetProperty(L"Tag", TPropertyValue::Integer(2));
    EXPECT_EQ(component.Name(), L"Page_Welcome");
    EXPECT_EQ(component.Tag(), 2);
    EXPECT_EQ(component.GetProperty(L"TAG"), TPropertyValue::Integer(2));
    // Setting the name as a property applies the same rules as SetName.
    EXPECT_THROW(component.SetProperty(L"Name", TPropertyValue::String(L"no good")), EComponentError);
}

// Refers to a component it does not own.
class THolder : public TComponent {
public:
    explicit THolder(TOwnerArg AOwner = {}) : TComponent(AOwner) {}
    TComponentRef<TComponent> Target{*this};
};

TEST(Component, AReferenceReadsNullOnceItsComponentIsFreedWhoeverOwnsIt) {
    TComponent form;
    auto& holder = form.Create<THolder>();
    auto& sibling = form.Create<TComponent>();
    holder.Target.Set(&sibling);
    sibling.Free();
    EXPECT_EQ(holder.Target.Get(), nullptr) << "a sibling, told by the shared owner";

    auto other = MakeComponent<TComponent>();
    holder.Target.Set(&other->Create<TComponent>());
    other.reset();
    EXPECT_EQ(holder.Target.Get(), nullptr) << "owned elsewhere, freed with its owner";

    {
        // Destroyed at the end of this block without Free, yet the reference still learns of it.
        TComponent unowned;
        holder.Target.Set(&unowned);
        EXPECT_EQ(holder.Target.Get(), &unowned);
    }
    EXPECT_EQ(holder.Target.Get(), nullptr) << "without owner, freed without Free";
}

TEST(Component, LoadingLastsUntilEndLoadingWhichCallsLoadedOnce) {
    TLoadable component;
    EXPECT_FALSE(component.Loading());
    component.BeginLoading();
    EXPECT_TRUE(component.Loading());
    EXPECT_EQ(component.LoadedCalls, 0);
    component.EndLoading();
    EXPECT_FALSE(component.Loading());
    EXPECT_EQ(component.LoadedCalls, 1);
    EXPECT_FALSE(component.LoadingSeenInLoaded) << "Loaded runs after the flag is cleared";
}

} // namespace
