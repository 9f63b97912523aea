// The clipboard window of a pad's play window: the clipboard history, pasted
// into the pad one entry at a time, and an editor of numbered lines pasted
// into this pad whole or one line per pad of the group.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"

namespace DuiLib {
class CRichEditUI;
class CListUI;
class CListContainerElementUI;
}  // namespace DuiLib
class ClipDevListUI;
struct MsgBoxParams;
class ClipPopIntroUI;

class ClipboardUI : public WndBaseUI {
 public:
  ClipboardUI(HWND parent, const std::string& padCode, std::int64_t padId, bool keepState);
  ~ClipboardUI() override;

  void ShowClipboard(int screenDirect, bool fill);
  void UpdatePadInfo(const std::string& padCode, std::int64_t padId);
  void RefreshList();
  void Hide();
  const std::string& PadCode() const { return padCode_; }
  // True while one of its boxes or its pad list runs a nested loop that returns into this window.
  bool InModal() const { return modalDepth_ > 0; }
  // Closes the window now (its boxes go with it) and calls release, which frees the object, once the last
  // nested loop has returned into it.
  void CloseAfterModals(std::function<void()> release);

 protected:
  void InitWindow() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  bool Unfolded() const;
  void Fold(bool out);
  void ApplySettings();
  void WriteDirect();
  void UpdateTitle();
  void ChooseRow(DuiLib::CControlUI* row);
  DuiLib::CListContainerElementUI* ChosenRow() const;
  void AddRow(const std::string& text, bool locked);

  // Editor lines.
  std::vector<DuiLib::CRichEditUI*> Lines() const;
  DuiLib::CRichEditUI* AddLine(int index);
  void EnsureFirstLine();
  void RemoveLines();
  void Renumber();
  void FitHeights();
  void OnLineChanged(DuiLib::CRichEditUI* line);
  void OnLineLeft(DuiLib::CRichEditUI* line);
  void PasteFromClipboard();
  int NumberedLineCount() const;

  void PasteChosen();
  void PasteLines();
  void PasteLineByLine();
  void Clean();
  void DeleteChosen();
  void Tip(const char* textId);
  void Report(const char* keyword, const std::string& params = "");
  void CloseDevList();
  void ShowIntro(bool show);

  // Counts a nested loop for as long as it runs.
  class ModalScope {
   public:
    explicit ModalScope(ClipboardUI& ui);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

   private:
    ClipboardUI& ui_;
  };
  bool ShowBox(const MsgBoxParams& box);

  std::string padCode_;
  std::int64_t padId_ = 0;
  int modalDepth_ = 0;
  bool closing_ = false;
  std::function<void()> release_;
  bool keepState_ = false;
  int screenDirect_ = -1;
  bool firstExpand_ = false;
  bool limitBoxOpen_ = false;
  int rowTag_ = 0;
  ClipDevListUI* devList_ = nullptr;
  ClipPopIntroUI* intro_ = nullptr;
  int historyListener_ = 0;  // tells the window of texts other programs copy
};
