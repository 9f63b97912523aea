/*
 * Draws the fields and frames of the key editor and holds their clash state. Hover events and
 * clash changes both end in UpdateImage, which picks the background picture from the current
 * flags. In the cross control a field's text is the label, its tag the key code and its background
 * colour the clash mark, so these are read back from the fields themselves. Registration lets
 * skins create the controls by name, and the line and circle helper stands apart from them.
 */
#include "playkit/KeySettings/key_widgets.h"

#include <cmath>
#include <stdexcept>

#include "playkit/KeySettings/key_windows.h"
#include "playkit/Util/play_services.h"
#include "Util/text_convert.h"

using namespace DuiLib;

namespace {

constexpr int kFieldSize = 28;
const char* const kDefaultLetters[] = {"W", "A", "S", "D"};

std::wstring Wide(const std::string& s) { return ::Utf8ToWide(s); }
std::string Narrow(const CDuiString& s) { return ::W2U(s.GetData()); }

}  // namespace

CEditExUI::CEditExUI() {
  // The field shows the key pressed, not text: no cut, copy and paste menu on a right click.
  SetContextMenuUsed(true);
  SetTipValue(L"双击鼠标左键编辑此键位");
  SetTipValueColor(0xFFFFFFFF);
  SetTextColor(0xFFFFFFFF);
  SetMaxChar(1);
}

// The own name is tried first and the rest goes to the base class, so a lookup by a base name
// still works.
LPVOID CEditExUI::GetInterface(LPCTSTR name) {
  if (wcscmp(name, L"EditEx") == 0) return this;
  return CEditUI::GetInterface(name);
}

LPVOID CLabExUI::GetInterface(LPCTSTR name) {
  if (wcscmp(name, L"LabEx") == 0) return this;
  return CButtonUI::GetInterface(name);
}

void CLabExUI::DoEvent(TEventUI& event) {
  HWND hwnd = m_pManager ? m_pManager->GetPaintWindow() : nullptr;
  // The zero offset makes this message a question: an answer of 0 means that the window does not
  // follow the mouse itself and must be moved from here.
  if (hwnd && event.Type == UIEVENT_BUTTONDOWN) {
    // A key window follows the mouse itself (kept inside the video); any other window is dragged here.
    dragging_ = ::SendMessageW(hwnd, kKeyDragByMessage, 0, 0) == 0;
    grab_ = event.ptMouse;
  } else if (hwnd && event.Type == UIEVENT_MOUSEMOVE && dragging_) {
    // The mouse point is relative to the window, which moves along, so grab_ stays fixed for the
    // whole drag. Grabbed at x 10 and now at 14, the window moves by 4 and the cursor is over 10
    // again.
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    ::MoveWindow(hwnd, r.left + event.ptMouse.x - grab_.x, r.top + event.ptMouse.y - grab_.y, r.right - r.left,
                 r.bottom - r.top, TRUE);
  } else if (event.Type == UIEVENT_BUTTONUP) {
    dragging_ = false;
  }
  CButtonUI::DoEvent(event);
}

LPVOID CVlaySingleExUI::GetInterface(LPCTSTR name) {
  if (wcscmp(name, L"VlaySingleEx") == 0) return this;
  return CVerticalLayoutUI::GetInterface(name);
}

void CVlaySingleExUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_MOUSEENTER || event.Type == UIEVENT_MOUSELEAVE) {
    hover_ = event.Type == UIEVENT_MOUSEENTER;
    UpdateImage();
  }
  CVerticalLayoutUI::DoEvent(event);
}

void CVlaySingleExUI::SetClash(bool clash) {
  clash_ = clash;
  UpdateImage();
}

void CVlaySingleExUI::UpdateImage() {
  // A clash hides the hover picture, so hovering over a clashing key changes nothing visible.
  SetBkImage(clash_   ? L"PlayUI/img/keySetting/single-c.png"
             : hover_ ? L"PlayUI/img/keySetting/single-h.png"
                      : L"PlayUI/img/keySetting/single-n.png");
}

CVlayCrossExUI::CVlayCrossExUI() {
  for (int i = 0; i < kFieldCount; ++i) {
    auto* field = new CLabExUI();
    // Floating takes the fields out of the vertical stacking; SetPos below places them by hand.
    field->SetFloat(true);
    field->SetTextColor(0xFFFFFFFF);
    field->SetBorderRound(SIZE{kFieldSize / 2, kFieldSize / 2});
    field->SetFont(0);
    field->SetName((L"cross_field_" + std::to_wstring(i)).c_str());
    fields_[i] = field;
    // The container holds the field from here on; fields_ only points to it, with the Field value
    // as index.
    Add(field);
  }
}

LPVOID CVlayCrossExUI::GetInterface(LPCTSTR name) {
  if (wcscmp(name, L"VlayCrossEx") == 0) return this;
  return CVerticalLayoutUI::GetInterface(name);
}

void CVlayCrossExUI::SetPos(RECT rc, bool needInvalidate) {
  // The base class runs first, so the field positions set below are the ones that stay.
  CVerticalLayoutUI::SetPos(rc, needInvalidate);
  // The fields sit a third of the size out from the centre.
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // In a 160 by 160 control the centre is 80 and the offset 53, so the up field is centred at (80,
  // 27) and covers 66 to 94 across and 13 to 41 down.
  const int cx = w / 2, cy = h / 2, rx = w / 3, ry = h / 3;
  const POINT centres[kFieldCount] = {{cx, cy - ry}, {cx - rx, cy}, {cx, cy + ry}, {cx + rx, cy}};
  for (int i = 0; i < kFieldCount; ++i) {
    const RECT r{rc.left + centres[i].x - kFieldSize / 2, rc.top + centres[i].y - kFieldSize / 2,
                 rc.left + centres[i].x + kFieldSize / 2, rc.top + centres[i].y + kFieldSize / 2};
    fields_[i]->SetPos(r, needInvalidate);
  }
}

void CVlayCrossExUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_MOUSEENTER || event.Type == UIEVENT_MOUSELEAVE) {
    hover_ = event.Type == UIEVENT_MOUSEENTER;
    UpdateImage();
  }
  CVerticalLayoutUI::DoEvent(event);
}

void CVlayCrossExUI::UpdateImage() {
  const bool clash = AnyClash();
  // The order of the tests is the precedence: sizing hides clash and hover, and a clash has its
  // own hover picture.
  const wchar_t* image = sizing ? L"PlayUI/img/keySetting/crosseding.png"
                         : clash
                             ? (hover_ ? L"PlayUI/img/keySetting/crosser.png" : L"PlayUI/img/keySetting/crossed.png")
                         : hover_ ? L"PlayUI/img/keySetting/crosseh.png"
                                  : L"PlayUI/img/keySetting/cross.png";
  SetBkImage(image);
}

void CVlayCrossExUI::SetLabel(Field field, const std::string& label, int vk) {
  fields_[field]->SetText(Wide(label).c_str());
  fields_[field]->SetTag(static_cast<UINT_PTR>(vk));
  // This only turns the flag on: one letter in its default place, such as "A" on the left field,
  // is enough, and later labels leave it set.
  if (field == kUp || field == kLeft || field == kDown || field == kRight)
    defaultLetters = defaultLetters || label == kDefaultLetters[field];
}

std::string CVlayCrossExUI::Label(Field field) const { return Narrow(fields_[field]->GetText()); }

int CVlayCrossExUI::KeyCode(Field field) const { return static_cast<int>(fields_[field]->GetTag()); }

std::vector<std::string> CVlayCrossExUI::Labels() const {
  std::vector<std::string> out;
  for (int i = 0; i < kFieldCount; ++i) out.push_back(Label(static_cast<Field>(i)));
  return out;
}

// The count includes the field the text came from, so 1 means that the label is unique in the
// cross. The comparison is exact, including case.
int CVlayCrossExUI::CountText(const std::string& text) const {
  int n = 0;
  for (int i = 0; i < kFieldCount; ++i) n += Label(static_cast<Field>(i)) == text ? 1 : 0;
  return n;
}

void CVlayCrossExUI::MarkClash(const std::string& text) {
  for (auto* f : fields_)
    if (Narrow(f->GetText()) == text) f->SetBkColor(kClashColour);
  UpdateImage();
}

// Works by label, so fields marked for another label keep their colour and the cross may still
// show a clash afterwards.
void CVlayCrossExUI::ClearClash(const std::string& text) {
  for (auto* f : fields_)
    if (Narrow(f->GetText()) == text) f->SetBkColor(0);
  UpdateImage();
}

// Colours only the field asked about, not the others with the same label; MarkClash reaches those.
// Empty fields do not clash with each other.
bool CVlayCrossExUI::CheckFieldClash(Field field) {
  const std::string text = Label(field);
  const bool clash = !text.empty() && CountText(text) > 1;
  fields_[field]->SetBkColor(clash ? kClashColour : 0);
  UpdateImage();
  return clash;
}

// The colour is the only record of a clash, so giving a field this colour for another purpose
// would count as one.
bool CVlayCrossExUI::AnyClash() const {
  for (auto* f : fields_)
    if (f->GetBkColor() == kClashColour) return true;
  return false;
}

// Compares addresses only, so a null or foreign control gives -1.
int CVlayCrossExUI::FieldOf(const CControlUI* control) const {
  for (int i = 0; i < kFieldCount; ++i)
    if (fields_[i] == control) return i;
  return -1;
}

// Solves for t in start + t * (end - start) on the endless line, so points beyond the two given
// ones count too. For a circle of radius 5 around (0, 0) and the points (0, 0) and (1, 0), a = 1,
// b = 0 and c = -25, which gives t = 5 and -5 and the points (5, 0) and (-5, 0). A tangent gives
// the same point twice.
bool CalculateIntersection(double cx, double cy, double r, double x1, double y1, double x2, double y2,
                           double out[2][2]) {
  try {
    const double dx = x2 - x1, dy = y2 - y1;
    const double a = dx * dx + dy * dy;
    const double b = 2 * (dx * (x1 - cx) + dy * (y1 - cy));
    const double c = (x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy) - r * r;
    const double disc = b * b - 4 * a * c;
    // Two equal points make a zero, and this test must come before the division and the square
    // root. The exception is caught below, and out is left untouched.
    if (a == 0 || disc < 0) throw std::runtime_error("No real roots");
    const double roots[2] = {(-b + std::sqrt(disc)) / (2 * a), (-b - std::sqrt(disc)) / (2 * a)};
    for (int i = 0; i < 2; ++i) {
      out[i][0] = x1 + roots[i] * dx;
      out[i][1] = y1 + roots[i] * dy;
    }
    return true;
  } catch (const std::exception& ex) {
    PLOG_E("%s", ex.what());
    return false;
  }
}

// Must run before a skin that uses these names is built. The unary plus turns each lambda into a
// plain function pointer.
void RegisterKeyWidgets() {
  auto* factory = CControlFactory::GetInstance();
  factory->RegistControl(
      L"CEditExUI", +[]() -> CControlUI* { return new CEditExUI(); });
  factory->RegistControl(
      L"CLabExUI", +[]() -> CControlUI* { return new CLabExUI(); });
  factory->RegistControl(
      L"CVlayCrossExUI", +[]() -> CControlUI* { return new CVlayCrossExUI(); });
  factory->RegistControl(
      L"CVlaySingleExUI", +[]() -> CControlUI* { return new CVlaySingleExUI(); });
}
