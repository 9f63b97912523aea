/*
 * Builds a skin's control tree with DuiLib, without a window of its own, and turns control
 * positions into screen rectangles. The constructor loads the tree and attaches it to the manager,
 * through which controls are then looked up by name. Changes to tabs, visibility, heights or
 * included parts only alter the tree; the next place asked for lays it out again.
 */
#include "skin_layout.h"

#include "duilib/UIlib.h"

namespace zu::journey {
namespace {

// Widens byte by byte, which is right for ASCII names and paths only.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The program registers controls of its own; for their place a plain container of the same
// arrangement is enough.
class StandIns : public DuiLib::IDialogBuilderCallback {
 public:
  DuiLib::CControlUI* CreateControl(LPCTSTR tag) override {
    const std::wstring name = tag;
    // Tested first, so a tag that also contains Vertical or Horizontal still becomes a list
    // element.
    if (name.find(L"ListContainerElement") != std::wstring::npos) return new DuiLib::CListContainerElementUI();
    if (name.find(L"Vertical") != std::wstring::npos) return new DuiLib::CVerticalLayoutUI();
    if (name.find(L"Horizontal") != std::wstring::npos) return new DuiLib::CHorizontalLayoutUI();
    return new DuiLib::CContainerUI();
  }
};

}  // namespace

SkinLayout::SkinLayout(const std::string& file, const ScreenRect& area)
    : manager_(std::make_unique<DuiLib::CPaintManagerUI>()), area_(area) {
  // The resource path is static, shared by all managers, and must be set before Create looks for
  // the file.
  DuiLib::CPaintManagerUI::SetResourcePath(Wide(ZU_JOURNEY_SKINS_DIR "/").c_str());
  StandIns standIns;
  DuiLib::CDialogBuilder builder;
  root_ = builder.Create(Wide(file).c_str(), nullptr, &standIns, manager_.get());
  // With no root the object stays usable: lookups find nothing and the destructor has nothing to
  // delete.
  if (root_ == nullptr) return;
  manager_->SetInitSize(area.width, area.height);
  manager_->AttachDialog(root_);
}

SkinLayout::~SkinLayout() {
  if (root_ != nullptr) {
    // The manager outlives this body, so it gives up the root before the root is deleted. Included
    // parts go with their parent containers; parts_ owns nothing.
    manager_->AttachDialog(nullptr);
    delete root_;
  }
}

DuiLib::CControlUI* SkinLayout::Control(const std::string& name) {
  return root_ != nullptr ? manager_->FindControl(Wide(name).c_str()) : nullptr;
}

std::optional<ScreenRect> SkinLayout::Find(const std::string& name) { return Place(Control(name)); }

std::optional<ScreenRect> SkinLayout::Part(std::size_t k) {
  return k < parts_.size() ? Place(parts_[k]) : std::nullopt;
}

// Shifts a position inside the skin by the area's origin: with the area at (100, 50), a control
// from (10, 20) to (90, 44) gives x 110, y 70, width 80, height 24.
std::optional<ScreenRect> SkinLayout::Place(DuiLib::CControlUI* control) {
  if (control == nullptr) return std::nullopt;
  manager_->UpdateLayout();
  const RECT r = control->GetPos();
  if (r.right <= r.left || r.bottom <= r.top) return std::nullopt;
  return ScreenRect{area_.x + r.left, area_.y + r.top, r.right - r.left, r.bottom - r.top};
}

void SkinLayout::SelectTab(const std::string& tabName, int index) {
  if (auto* tab = dynamic_cast<DuiLib::CTabLayoutUI*>(Control(tabName))) tab->SelectItem(index);
}

bool SkinLayout::Include(const std::string& container, const std::string& file, int index,
                         const std::vector<std::string>& hidden) {
  auto* parent = dynamic_cast<DuiLib::CContainerUI*>(Control(container));
  if (parent == nullptr) return false;
  StandIns standIns;
  DuiLib::CDialogBuilder builder;
  DuiLib::CControlUI* part = builder.Create(Wide(file).c_str(), nullptr, &standIns, manager_.get(), nullptr);
  if (part == nullptr) return false;
  const bool added = index < 0 ? parent->Add(part) : parent->AddAt(part, index);
  if (!added) return false;
  parts_.push_back(part);
  // Names are looked up in the whole layout, and hiding comes before the width is summed, which
  // skips hidden children.
  for (const auto& name : hidden) SetVisible(name, false);
  if (auto* row = dynamic_cast<DuiLib::CHorizontalLayoutUI*>(part)) {
    // Two visible children 60 and 40 wide, each with 5 of left padding, make the row 110.
    int width = 0;
    for (int i = 0; i < row->GetCount(); ++i) {
      DuiLib::CControlUI* child = row->GetItemAt(i);
      if (!child->IsVisible()) continue;
      const RECT pad = child->GetPadding();
      width += child->GetFixedWidth() + pad.left + pad.right;
    }
    part->SetFixedWidth(width);
  }
  return true;
}

void SkinLayout::SetHeight(const std::string& name, int height) {
  if (DuiLib::CControlUI* control = Control(name)) control->SetFixedHeight(height);
}

void SkinLayout::SetVisible(const std::string& name, bool visible) {
  if (DuiLib::CControlUI* control = Control(name)) control->SetVisible(visible);
}

}  // namespace zu::journey
