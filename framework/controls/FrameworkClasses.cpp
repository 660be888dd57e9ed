/*
 * Makes the framework's twelve controls known to the toolkit's layout reader, so that a stored
 * layout can create any of them by class name.
 */
#include "framework/controls/FrameworkClasses.h"

#include "framework/controls/CImage.h"
#include "framework/controls/CPanel.h"
#include "framework/controls/FXButton.h"
#include "framework/controls/FXCheckBox.h"
#include "framework/controls/FXEdit.h"
#include "framework/controls/FXIconView.h"
#include "framework/controls/FXPanel.h"
#include "framework/controls/FXProgress.h"
#include "framework/controls/FXRadioButton.h"
#include "framework/controls/FXScrollBox.h"
#include "framework/controls/FXScrollbar.h"
#include "framework/controls/FXTextBox.h"
#include "toolkit/LayoutReader.h"

namespace {

// Each under the name its property table gives, which is the one a layout uses.
template <typename... T> void Register() {
    (TComponentClasses::Register<T>(T::StaticProperties().ClassName()), ...);
}

} // namespace

// Each class is registered under the name its own property table reports. The list and the names
// therefore stay in step, and a new control needs only to be added to this list.
void RegisterFrameworkClasses() {
    Register<CImage, CPanel, FXButton, FXCheckBox, FXEdit, FXIconView, FXPanel, FXProgress, FXRadioButton, FXScrollBox,
             FXScrollbar, FXTextBox>();
}
