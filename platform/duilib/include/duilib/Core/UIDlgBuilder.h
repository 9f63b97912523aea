// Builds control trees from XML skins. Tags name control classes without the
// leading "C" and the trailing "UI" ("Button" for CButtonUI); own controls
// are registered with CControlFactory under their class name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "duilib/Core/UIControl.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace DuiLib {

using CreateClass = CControlUI* (*)();

class CControlFactory {
 public:
  static CControlFactory* GetInstance();
  // Registers "CFooUI" as the skin tag "Foo". Later registrations replace earlier ones.
  void RegistControl(const CDuiString& className, CreateClass creator);
  void RegistControl(const CDuiString& className, std::function<CControlUI*()> creator);
  // A control for a skin tag; nullptr when the tag is unknown.
  CControlUI* CreateControl(const CDuiString& tag);
  // The tag a class name registers as ("CTextExUI" -> "TextEx").
  static CDuiString TagOf(const CDuiString& className);

 private:
  CControlFactory();
  std::mutex m_mutex;
  std::map<std::wstring, std::function<CControlUI*()>> m_creators;
};

class CDialogBuilder {
 public:
  CDialogBuilder();
  ~CDialogBuilder();
  CDialogBuilder(const CDialogBuilder&) = delete;
  CDialogBuilder& operator=(const CDialogBuilder&) = delete;

  // xml: a resource path ("MainUI\\xml\\MainUI.xml") or XML text starting with "<".
  // Returns the root control, or nullptr (the failed skin is reported).
  CControlUI* Create(LPCTSTR xml, LPCTSTR type = nullptr, IDialogBuilderCallback* callback = nullptr,
                     CPaintManagerUI* manager = nullptr, CControlUI* parent = nullptr);
  // Builds again from the markup loaded by the last Create or Load.
  CControlUI* Create(IDialogBuilderCallback* callback = nullptr, CPaintManagerUI* manager = nullptr,
                     CControlUI* parent = nullptr);
  bool Load(LPCTSTR xml);
  CDuiString GetLastError() const { return m_sError; }

 private:
  CControlUI* Parse(const pugi::xml_node& node, CControlUI* parent, CPaintManagerUI* manager);
  void ApplyWindow(const pugi::xml_node& node, CPaintManagerUI* manager);
  bool ParseResourceNode(const pugi::xml_node& node, CPaintManagerUI* manager);
  CControlUI* Include(const pugi::xml_node& node, CControlUI* parent, CPaintManagerUI* manager);

  std::unique_ptr<pugi::xml_document> m_doc;
  IDialogBuilderCallback* m_callback = nullptr;
  CDuiString m_sError;
  CDuiString m_sName;
  int m_depth = 0;
};

}  // namespace DuiLib
