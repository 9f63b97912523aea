/*
 * Turns skin XML into a tree of controls and keeps the process-wide table from tag names to
 * creators. Create loads the text or resource, refuses too deep a document, then hands window
 * attributes and resources to the paint manager before it builds controls. An element goes through
 * the factory first and the caller's callback second; its subtree is complete before it is added
 * to its parent. Includes run a nested builder with the same callback, manager and parent. The
 * factory's lookup and registration share a mutex, while a builder holds the state of one load and
 * takes no lock of its own.
 */
#include "duilib/Core/UIDlgBuilder.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include <pugixml.hpp>

#include "duilib/Control/UIControls.h"
#include "duilib/Core/UIManager.h"
#include "duilib/Core/UIResource.h"

namespace DuiLib {

namespace {

// One instance per class gives the registry a plain function to store. The caller owns the control
// it returns.
template <class T>
CControlUI* Make() {
  return new T;
}

// Skins are mostly ASCII names and numbers: those are widened directly.
std::wstring W(const char* s) {
  if (!s) return {};
  const char* p = s;
  while (*p && static_cast<unsigned char>(*p) < 0x80) ++p;
  // Pure ASCII needs no decoding, as one byte is one wide character. The first byte of 0x80 or
  // above sends the whole string to the UTF-8 decoder instead.
  if (!*p) return std::wstring(s, p);
  return Utf8ToWide(s);
}

// Deeper skins are refused; real ones stay far below.
constexpr int kMaxSkinDepth = 256;

// Deepest element nesting, walked without recursion.
int ElementDepth(const pugi::xml_node& root) {
  // depth is 0 for the root's direct children, so an element counts as depth + 1: <A><B/></A>
  // gives 1 at A, 2 at B and returns 2.
  int depth = 0, deepest = 0;
  pugi::xml_node node = root.first_child();
  while (node) {
    if (node.type() == pugi::node_element) deepest = std::max(deepest, depth + 1);
    if (node.first_child()) {
      node = node.first_child();
      ++depth;
      continue;
    }
    // Climbs from a finished branch to the nearest ancestor with a next sibling, taking one off
    // depth per step. Reaching the root means that the walk is done.
    while (node && !node.next_sibling() && node != root) {
      node = node.parent();
      --depth;
    }
    if (!node || node == root) break;
    node = node.next_sibling();
  }
  return deepest;
}

}  // namespace

CControlFactory* CControlFactory::GetInstance() {
  // A function-local static is set up once even when several threads call first, and it lives
  // until the process ends.
  static CControlFactory factory;
  return &factory;
}

// No lock is needed while filling the table, because no other thread gets the instance before its
// construction ends.
CControlFactory::CControlFactory() {
  // Keys are stored in short form, so "CButtonUI" is found under "Button".
  auto reg = [&](const wchar_t* cls, CreateClass c) { m_creators[TagOf(cls).str()] = c; };
  reg(L"CControlUI", Make<CControlUI>);
  reg(L"CContainerUI", Make<CContainerUI>);
  reg(L"CVerticalLayoutUI", Make<CVerticalLayoutUI>);
  reg(L"CHorizontalLayoutUI", Make<CHorizontalLayoutUI>);
  reg(L"CTileLayoutUI", Make<CTileLayoutUI>);
  reg(L"CTabLayoutUI", Make<CTabLayoutUI>);
  reg(L"CAnimationTabLayoutUI", Make<CAnimationTabLayoutUI>);
  reg(L"CLabelUI", Make<CLabelUI>);
  reg(L"CTextUI", Make<CTextUI>);
  reg(L"CButtonUI", Make<CButtonUI>);
  reg(L"COptionUI", Make<COptionUI>);
  reg(L"CCheckBoxUI", Make<CCheckBoxUI>);
  reg(L"CEditUI", Make<CEditUI>);
  reg(L"CRichEditUI", Make<CRichEditUI>);
  reg(L"CProgressUI", Make<CProgressUI>);
  reg(L"CSliderUI", Make<CSliderUI>);
  reg(L"CScrollBarUI", Make<CScrollBarUI>);
  reg(L"CListUI", Make<CListUI>);
  reg(L"CListHeaderUI", Make<CListHeaderUI>);
  reg(L"CListHeaderItemUI", Make<CListHeaderItemUI>);
  reg(L"CListLabelElementUI", Make<CListLabelElementUI>);
  reg(L"CListTextElementUI", Make<CListTextElementUI>);
  reg(L"CListContainerElementUI", Make<CListContainerElementUI>);
  reg(L"CComboUI", Make<CComboUI>);
  reg(L"CHotKeyUI", Make<CHotKeyUI>);
  reg(L"CFrameAnimationUI", Make<CFrameAnimationUI>);
  reg(L"CMenuUI", Make<CMenuUI>);
  reg(L"CMenuElementUI", Make<CMenuElementUI>);
}

// Drops a leading C and then a trailing UI, so "CUrlViewUI" becomes "UrlView". The size tests keep
// the result from becoming empty: "C" and "UI" stay as they are.
CDuiString CControlFactory::TagOf(const CDuiString& className) {
  std::wstring s = className.str();
  if (s.size() > 1 && s[0] == L'C') s.erase(0, 1);
  if (s.size() > 2 && s.compare(s.size() - 2, 2, L"UI") == 0) s.erase(s.size() - 2);
  return CDuiString(s);
}

void CControlFactory::RegistControl(const CDuiString& className, CreateClass creator) {
  if (!creator) return;
  RegistControl(className, std::function<CControlUI*()>(creator));
}

void CControlFactory::RegistControl(const CDuiString& className, std::function<CControlUI*()> creator) {
  if (className.IsEmpty() || !creator) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  // Registering a name again replaces its creator, and that includes the built-in classes.
  m_creators[TagOf(className).str()] = std::move(creator);
}

// The tag is looked up exactly as written, without TagOf, so "COwnThingUI" in a skin does not find
// the entry "OwnThing". An unknown tag gives null, which lets the builder ask its callback.
CControlUI* CControlFactory::CreateControl(const CDuiString& tag) {
  std::function<CControlUI*()> c;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_creators.find(tag.str());
    if (it == m_creators.end()) return nullptr;
    // The creator is copied and then run after the lock is gone. A creator that itself registers
    // or creates controls would otherwise block on this non-recursive mutex.
    c = it->second;
  }
  return c();
}

CDialogBuilder::CDialogBuilder() : m_doc(std::make_unique<pugi::xml_document>()) {}
// The destructor stands here because unique_ptr needs the complete pugi::xml_document type to
// delete it.
CDialogBuilder::~CDialogBuilder() = default;

// The first character after blanks decides what the argument is: '<' means skin text, anything
// else a resource name. On failure m_sError holds the reason, and it is cleared at the start so
// that it speaks of this load.
bool CDialogBuilder::Load(LPCTSTR xml) {
  m_sError.Empty();
  if (!xml || !*xml) {
    m_sError = L"no skin given";
    return false;
  }
  std::string data;
  const wchar_t* p = xml;
  while (*p == L' ' || *p == L'\t' || *p == L'\r' || *p == L'\n') ++p;
  if (*p == L'<') {
    data = WideToUtf8(xml);
    m_sName = L"(text)";
  } else {
    m_sName = xml;
    if (!CResourceStore::Instance().Read(xml, &data)) {
      m_sError = CDuiString(L"skin not found: ") + xml;
      return false;
    }
  }
  // load_buffer replaces the earlier document and copies the bytes, so the local data may go out
  // of scope afterwards.
  pugi::xml_parse_result r = m_doc->load_buffer(data.data(), data.size(), pugi::parse_default, pugi::encoding_auto);
  if (!r) {
    m_sError = CDuiString(L"skin is not valid XML: ") + m_sName + L": " + W(r.description()).c_str();
    return false;
  }
  // Building, laying out and freeing a control tree recurse once per level.
  if (ElementDepth(*m_doc) > kMaxSkinDepth) {
    m_sError = CDuiString(L"skin nests elements deeper than ") + std::to_wstring(kMaxSkinDepth).c_str() + L" levels: " +
               m_sName;
    // Emptying the document makes a later Create on this builder find no root element and return
    // null, instead of recursing through the refused tree.
    m_doc->reset();
    return false;
  }
  return true;
}

// Failure is reported both when loading fails and when a valid document yields no control. Success
// is not reported here.
CControlUI* CDialogBuilder::Create(LPCTSTR xml, LPCTSTR, IDialogBuilderCallback* callback, CPaintManagerUI* manager,
                                   CControlUI* parent) {
  if (!Load(xml)) {
    CPaintManagerUI::ReportLoadXMLResult(false, xml ? xml : L"");
    return nullptr;
  }
  CControlUI* root = Create(callback, manager, parent);
  if (!root) CPaintManagerUI::ReportLoadXMLResult(false, xml ? xml : L"");
  return root;
}

// Works on the document that Load left behind, so a successful Load has to come first.
CControlUI* CDialogBuilder::Create(IDialogBuilderCallback* callback, CPaintManagerUI* manager, CControlUI* parent) {
  m_callback = callback;
  pugi::xml_node root = m_doc->document_element();
  if (!root) return nullptr;
  // A root other than Window is itself the control to build, as in a fragment that starts with
  // <VerticalLayout>.
  if (std::strcmp(root.name(), "Window") != 0) return Parse(root, parent, manager);
  if (manager) ApplyWindow(root, manager);
  // Resources first, wherever they stand, then the first control.
  for (auto child : root.children())
    if (child.type() == pugi::node_element) ParseResourceNode(child, manager);
  // Holds the first control that came from an Include, for the case that no plain control follows.
  CControlUI* result = nullptr;
  for (auto child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    std::string n = child.name();
    // The pass above has handled these already.
    if (n == "Image" || n == "Font" || n == "Default" || n == "Style") continue;
    if (n == "Include") {
      CControlUI* c = Include(child, parent, manager);
      if (c && !result) result = c;
      // Without a parent there can be one root, so the first included control ends the search.
      // With a parent, Include has already added its controls there and the loop goes on to the
      // next element.
      if (result && !parent) return result;
      continue;
    }
    CControlUI* c = Parse(child, parent, manager);
    // The first plain control ends the build, and siblings after it are not built. An unknown tag
    // gives null and the next sibling is tried.
    if (c) return c;
  }
  return result;
}

// Attributes are applied in document order and unknown names are passed over. Sizes go in
// unscaled, because the manager scales them by its DPI when they are read. pm must not be null.
void CDialogBuilder::ApplyWindow(const pugi::xml_node& node, CPaintManagerUI* pm) {
  for (auto a : node.attributes()) {
    std::string n = a.name();
    std::wstring v = W(a.value());
    if (n == "size") {
      SIZE sz = ParseSizeValue(v.c_str());
      pm->SetInitSize(sz.cx, sz.cy);
    } else if (n == "sizebox")
      pm->SetSizeBox(ParseRectValue(v.c_str()));
    else if (n == "caption")
      pm->SetCaptionRect(ParseRectValue(v.c_str()));
    else if (n == "roundcorner") {
      SIZE sz = ParseSizeValue(v.c_str());
      pm->SetRoundCorner(sz.cx, sz.cy);
    } else if (n == "mininfo") {
      SIZE sz = ParseSizeValue(v.c_str());
      pm->SetMinInfo(sz.cx, sz.cy);
    } else if (n == "maxinfo") {
      SIZE sz = ParseSizeValue(v.c_str());
      pm->SetMaxInfo(sz.cx, sz.cy);
    } else if (n == "opacity" || n == "alpha")
      pm->SetOpacity(static_cast<BYTE>(std::wcstol(v.c_str(), nullptr, 10)));
    else if (n == "layered")
      pm->SetLayered(ParseBool(v.c_str()));
    else if (n == "bktrans")
      pm->SetBkTransparent(ParseBool(v.c_str()));
    else if (n == "defaultfontcolor")
      pm->SetDefaultFontColor(CRenderEngine::ParseColor(v.c_str()));
    else if (n == "disabledfontcolor")
      pm->SetDefaultDisabledColor(CRenderEngine::ParseColor(v.c_str()));
    else if (n == "linkfontcolor")
      pm->SetDefaultLinkFontColor(CRenderEngine::ParseColor(v.c_str()));
    else if (n == "linkhoverfontcolor")
      pm->SetDefaultLinkHoverFontColor(CRenderEngine::ParseColor(v.c_str()));
    else if (n == "selectedcolor")
      pm->SetDefaultSelectedBkColor(CRenderEngine::ParseColor(v.c_str()));
  }
}

// True means that the element was a resource and is dealt with, which is how Parse knows to build
// no control. Without a manager it returns false even for resources, so callers test the names
// too.
bool CDialogBuilder::ParseResourceNode(const pugi::xml_node& node, CPaintManagerUI* pm) {
  if (!node || !pm) return false;
  std::string n = node.name();
  bool shared = node.attribute("shared").as_bool(false);
  if (n == "Font") {
    int id = node.attribute("id").as_int(-1);
    std::wstring name = W(node.attribute("name").value());
    int size = node.attribute("size").as_int(12);
    bool bold = node.attribute("bold").as_bool(false);
    bool underline = node.attribute("underline").as_bool(false);
    bool italic = node.attribute("italic").as_bool(false);
    // A font without an id is not stored under a number, yet it can still become the default font
    // below.
    if (id >= 0) pm->AddFont(id, name.c_str(), size, bold, underline, italic, shared);
    if (node.attribute("default").as_bool(false))
      pm->SetDefaultFont(name.c_str(), size, bold, underline, italic, shared);
    return true;
  }
  if (n == "Image") {
    std::wstring name = W(node.attribute("name").value());
    std::wstring type = W(node.attribute("restype").value());
    DWORD mask = CRenderEngine::ParseColor(W(node.attribute("mask").value()).c_str());
    pm->AddImage(name.c_str(), type.empty() ? nullptr : type.c_str(), mask, shared);
    return true;
  }
  if (n == "Default") {
    std::wstring name = W(node.attribute("name").value());
    std::wstring value = W(node.attribute("value").value());
    pm->AddDefaultAttributeList(name.c_str(), value.c_str(), shared);
    return true;
  }
  if (n == "Style") {
    std::wstring name = W(node.attribute("name").value());
    std::wstring value = W(node.attribute("value").value());
    pm->AddStyle(name.c_str(), value.c_str());
    return true;
  }
  return false;
}

// Builds the named skin count times, each round with a fresh builder, and returns the last control
// built. The nested builder adds to parent itself, so callers must not add the result again.
CControlUI* CDialogBuilder::Include(const pugi::xml_node& node, CControlUI* parent, CPaintManagerUI* pm) {
  std::wstring source = W(node.attribute("source").value());
  int count = node.attribute("count").as_int(1);
  // Each nested builder is one level deeper than its creator, so this limit ends a skin that
  // includes itself, directly or in a circle.
  if (source.empty() || m_depth > 16) return nullptr;
  CControlUI* last = nullptr;
  for (int i = 0; i < count; ++i) {
    CDialogBuilder sub;
    sub.m_depth = m_depth + 1;
    if (!sub.Load(source.c_str())) {
      CPaintManagerUI::ReportLoadXMLResult(false, source);
      // A failed load ends the repeats; controls from earlier rounds stay with the parent.
      return last;
    }
    CControlUI* c = sub.Create(m_callback, pm, parent);
    if (c) last = c;
  }
  return last;
}

// Builds one element with its subtree and adds it to parent if there is one. Null comes back for
// resources, unknown tags and a parent that cannot hold children.
CControlUI* CDialogBuilder::Parse(const pugi::xml_node& node, CControlUI* parent, CPaintManagerUI* pm) {
  std::string tag = node.name();
  if (ParseResourceNode(node, pm)) return nullptr;
  // Reached for these tags when there is no manager to take them; they are still not controls.
  if (tag == "Image" || tag == "Font" || tag == "Default" || tag == "Style") return nullptr;
  if (tag == "Include") return Include(node, parent, pm);
  std::wstring wtag = W(tag.c_str());
  CControlUI* control = CControlFactory::GetInstance()->CreateControl(CDuiString(wtag));
  if (!control && m_callback) control = m_callback->CreateControl(wtag.c_str());
  if (!control) return nullptr;  // unknown tag: the element and its children are skipped
  if (pm) {
    // The manager comes first because the tag's default attributes are read from it. Defaults are
    // applied before the element's own attributes, which therefore have the last word.
    control->SetManager(pm, nullptr, false);
    LPCTSTR defaults = pm->GetDefaultAttributeList(wtag.c_str());
    if (defaults) control->ApplyAttributeList(defaults);
  }
  for (auto a : node.attributes()) control->SetAttribute(W(a.name()).c_str(), W(a.value()).c_str());
  // Results are ignored because each child adds itself to control.
  for (auto child : node.children())
    if (child.type() == pugi::node_element) Parse(child, control, pm);
  if (parent) {
    auto* container = static_cast<IContainerUI*>(parent->GetInterface(_T("IContainer")));
    if (!container) {
      // The control has no owner yet, so it is freed here.
      delete control;  // only containers hold children
      return nullptr;
    }
    container->Add(control);
  }
  return control;
}

}  // namespace DuiLib
