// The library's own controls of the key-mapping editor, registered with the
// kit's control factory so skins can name them.
#pragma once

#include <string>
#include <vector>

#include "duilib/UIlib.h"

class SingleKeyWnd;

// Background colour of a field whose label clashes with another key's.
inline constexpr DWORD kClashColour = 0xFFFF015B;

// The edit of a key: shows the label, keeps the key code as its tag.
class CEditExUI : public DuiLib::CEditUI {
 public:
  CEditExUI();
  LPCTSTR GetClass() const override { return _T("EditExUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
};

// A button whose press and drag move its window.
class CLabExUI : public DuiLib::CButtonUI {
 public:
  LPCTSTR GetClass() const override { return _T("LabExUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  void DoEvent(DuiLib::TEventUI& event) override;

 private:
  bool dragging_ = false;
  POINT grab_{};
};

// One single key: its image follows the hover and clash states.
class CVlaySingleExUI : public DuiLib::CVerticalLayoutUI {
 public:
  LPCTSTR GetClass() const override { return _T("VlaySingleExUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  void DoEvent(DuiLib::TEventUI& event) override;
  void SetOwner(SingleKeyWnd* owner) { owner_ = owner; }
  SingleKeyWnd* Owner() const { return owner_; }
  void SetClash(bool clash);
  bool Clash() const { return clash_; }

 private:
  void UpdateImage();
  SingleKeyWnd* owner_ = nullptr;
  bool hover_ = false;
  bool clash_ = false;
};

// The cross key: four fields, up ("W"), left ("A"), down ("S") and right
// ("D"), each showing its label with the key code as tag.
class CVlayCrossExUI : public DuiLib::CVerticalLayoutUI {
 public:
  enum Field { kUp, kLeft, kDown, kRight, kFieldCount };
  CVlayCrossExUI();
  LPCTSTR GetClass() const override { return _T("VlayCrossExUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  void SetPos(RECT rc, bool needInvalidate = true) override;
  void DoEvent(DuiLib::TEventUI& event) override;

  void SetLabel(Field field, const std::string& label, int vk);
  std::string Label(Field field) const;
  int KeyCode(Field field) const;
  std::vector<std::string> Labels() const;
  int CountText(const std::string& text) const;
  void ClearClash(const std::string& text);
  // Marks the field when another field shows its label; true on a clash.
  bool CheckFieldClash(Field field);
  void MarkClash(const std::string& text);
  bool AnyClash() const;
  DuiLib::CButtonUI* FieldControl(Field field) const { return fields_[field]; }
  int FieldOf(const DuiLib::CControlUI* control) const;

  // The cover's orientation, the one the cross was laid out in, and whether
  // its letters are the default ones for their directions.
  int coverOrientation = 1;
  int layoutOrientation = 1;
  bool laidOut = false;
  bool defaultLetters = false;
  bool sizing = false;

 private:
  void UpdateImage();
  DuiLib::CButtonUI* fields_[kFieldCount] = {};
  bool hover_ = false;
};

// Registers the four controls with the kit's control factory.
void RegisterKeyWidgets();
// A point where a line through (x1, y1)-(x2, y2) meets the circle around
// (cx, cy) of radius r: both roots of a·t² + b·t + c = 0 along the line.
// False, and "No real roots" logged, when the line misses the circle.
bool CalculateIntersection(double cx, double cy, double r, double x1, double y1, double x2, double y2,
                           double out[2][2]);
