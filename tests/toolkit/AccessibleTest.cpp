/*
 * Checks that the form's accessible object turns a failed allocation into E_OUTOFMEMORY instead of
 * letting std::bad_alloc escape. The global operator new is replaced so that it throws while
 * AllocationsFail is set, and TFailingAllocations sets that flag for one scope. The test builds a
 * form holding a panel and a note. It then asks four accessibility questions twice: once with
 * memory, where each must succeed, and once inside the failing scope.
 */
#include "toolkit/Accessible.h"

#include "support/AccessibleProbe.h"
#include "toolkit/Form.h"
#include "toolkit/Panel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>

namespace {

// While set, every allocation of this program fails as it does when memory runs out.
bool AllocationsFail = false;

// Scope guard for AllocationsFail. Copying is deleted so that a single destructor clears the flag.
class TFailingAllocations {
public:
    TFailingAllocations() { AllocationsFail = true; }
    ~TFailingAllocations() { AllocationsFail = false; }
    TFailingAllocations(const TFailingAllocations&) = delete;
    TFailingAllocations& operator=(const TFailingAllocations&) = delete;
};

} // namespace

void* operator new(std::size_t Size) {
    // A zero size is raised to 1 because malloc(0) may legally return null. A null block can then
    // only mean failure.
    void* block = AllocationsFail ? nullptr : std::malloc(Size == 0 ? 1 : Size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

// Blocks come from std::malloc, so both delete forms hand them to std::free; the sized form
// ignores the size.
void operator delete(void* Block) noexcept {
    std::free(Block);
}

void operator delete(void* Block, std::size_t) noexcept {
    std::free(Block);
}

namespace {

// A windowless control that describes itself.
class TNote : public TControl, public TAccessibleSource {
public:
    using TControl::TControl;

    TAccessibleSource* AccessibleSource() noexcept override { return this; }
    std::wstring AccName() const override { return L"Note"; }
    long AccRole() const override { return ROLE_SYSTEM_STATICTEXT; }
};

// A screen reader is another module: an error inside the object must come back as an error
// code, never as an exception unwinding into the caller.
TEST(AccessibleObject, AnswersAnErrorCodeWhenMemoryRunsOut) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        auto form = MakeComponent<TForm>();
        // The panel is created first, so the note is child 2, which is the child the name question
        // asks about.
        form->Create<TPanel>().SetParent(form.get());
        auto& note = form->Create<TNote>();
        note.SetParent(form.get());
        note.SetBounds(10, 10, 80, 20);
        form->Show();
        TAccessibleObject* object = form->AccessibleObject();
        ASSERT_NE(object, nullptr);

        // These out-parameters are shared by the four questions. Each is released and reset after
        // the successful call, so the failing call starts from empty values.
        long count = 0;
        IDispatch* child = nullptr;
        BSTR name = nullptr;
        VARIANT found{};
        const struct {
            const char* Name;
            std::function<HRESULT()> Ask;
        } questions[] = {
            {"child count", [&] { return object->get_accChildCount(&count); }},
            {"child", [&] { return object->get_accChild(ChildVariant(1), &child); }},
            {"the note's name", [&] { return object->get_accName(ChildVariant(2), &name); }},
            {"first child", [&] { return object->accNavigate(NAVDIR_FIRSTCHILD, ChildVariant(), &found); }},
        };
        for (const auto& question : questions) {
            ASSERT_EQ(question.Ask(), S_OK) << question.Name << ", with memory";
            if (child != nullptr) {
                child->Release();
                child = nullptr;
            }
            SysFreeString(name);
            name = nullptr;
            VariantClear(&found);

            HRESULT answer = S_OK;
            {
                // The guard ends before EXPECT_EQ, so recording a failure can allocate again.
                const TFailingAllocations failing;
                answer = question.Ask();
            }
            EXPECT_EQ(answer, E_OUTOFMEMORY) << question.Name;
        }
    }
    CoUninitialize();
}

} // namespace
