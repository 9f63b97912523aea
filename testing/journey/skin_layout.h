// Where a control of a skin sits in a window the user sees: the skin is laid out with the UI
// kit's own layout at the size of the area it fills, the way the program lays it out, and a
// control's place is read by its name. Nothing is asked of the running program.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "x_user.h"

namespace DuiLib {
class CControlUI;
class CPaintManagerUI;
}  // namespace DuiLib

namespace zu::journey {

class SkinLayout {
 public:
  // file: the skin's path below skins/ ("LoginUI/LoginUI.xml"); area: where its root sits on the screen.
  SkinLayout(const std::string& file, const ScreenRect& area);
  ~SkinLayout();
  SkinLayout(const SkinLayout&) = delete;
  SkinLayout& operator=(const SkinLayout&) = delete;
  bool loaded() const { return root_ != nullptr; }

  // The control's place on the screen; nothing when the skin has no such control or it is laid out empty.
  std::optional<ScreenRect> Find(const std::string& name);
  // What the program changes at run time before the user sees it: a tab page chosen, a control shown.
  void SelectTab(const std::string& tabName, int index);
  void SetVisible(const std::string& name, bool visible);
  void SetHeight(const std::string& name, int height);
  // Adds a skin the program builds into a container at run time (at index, or at the end), with the
  // controls it hides there hidden; a horizontal part takes the width of what it shows.
  bool Include(const std::string& container, const std::string& file, int index = -1,
               const std::vector<std::string>& hidden = {});
  // The place of the k-th part added with Include, as a list of items of one skin.
  std::optional<ScreenRect> Part(std::size_t k);

 private:
  DuiLib::CControlUI* Control(const std::string& name);
  std::unique_ptr<DuiLib::CPaintManagerUI> manager_;
  std::optional<ScreenRect> Place(DuiLib::CControlUI* control);
  DuiLib::CControlUI* root_ = nullptr;
  std::vector<DuiLib::CControlUI*> parts_;
  ScreenRect area_;
};

}  // namespace zu::journey
