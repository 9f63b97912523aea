// Building control trees from skins, and the control factory.
#include <gtest/gtest.h>

#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

// Records attribute names in the order in which the builder sets them, then lets the button handle
// them as usual.
class COwnThingUI : public CButtonUI {
 public:
  LPCTSTR GetClass() const override { return L"OwnThingUI"; }
  void SetAttribute(LPCTSTR name, LPCTSTR value) override {
    order.push_back(name);
    CButtonUI::SetAttribute(name, value);
  }
  std::vector<std::wstring> order;
};

// Records the tags that the factory could not create and supplies a control for one of them, so
// both outcomes of the fallback are covered.
struct Callback : IDialogBuilderCallback {
  std::vector<std::wstring> asked;
  CControlUI* CreateControl(LPCTSTR cls) override {
    asked.push_back(cls);
    return std::wstring(cls) == L"ByCallback" ? new CLabelUI : nullptr;
  }
};

}  // namespace

TEST(Builder, RegisteredControlIsCreatedFromItsShortTagOnly) {
  CControlFactory::GetInstance()->RegistControl(
      L"COwnThingUI", static_cast<CreateClass>([]() -> CControlUI* { return new COwnThingUI; }));
  EXPECT_EQ(CControlFactory::TagOf(L"CUrlViewUI"), L"UrlView");
  CPaintManagerUI pm;
  Callback cb;
  CDialogBuilder builder;
  CControlUI* root = builder.Create(
      L"<VerticalLayout name='root'>"
      L"<OwnThing name='own' b='1' a='2' groupId='12' empty=''/>"
      L"<COwnThingUI name='full'><Label name='lost_child'/></COwnThingUI>"
      L"<OwnThingUI name='suffix'/>"
      L"<ByCallback name='cb'/>"
      L"<Label name='after'/>"
      L"</VerticalLayout>",
      nullptr, &cb, &pm);
  ASSERT_NE(root, nullptr);
  // From here the manager owns the tree and frees it in its destructor. Attaching also sets the
  // root from which FindControl searches.
  pm.AttachDialog(root);
  auto* own = dynamic_cast<COwnThingUI*>(pm.FindControl(L"own"));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->order, (std::vector<std::wstring>{L"name", L"b", L"a", L"groupId", L"empty"}));
  EXPECT_EQ(pm.FindControl(L"full"), nullptr);
  EXPECT_EQ(pm.FindControl(L"lost_child"), nullptr);
  EXPECT_EQ(pm.FindControl(L"suffix"), nullptr);
  EXPECT_NE(pm.FindControl(L"cb"), nullptr);
  EXPECT_NE(pm.FindControl(L"after"), nullptr);
  // The factory knows OwnThing and Label, so the callback is not asked for them. The long forms
  // reach it because tags are looked up as written.
  EXPECT_EQ(cb.asked, (std::vector<std::wstring>{L"COwnThingUI", L"OwnThingUI", L"ByCallback"}));
  // own, cb and after were added; the two elements with unknown tags were left out.
  EXPECT_EQ(static_cast<IContainerUI*>(root->GetInterface(L"IContainer"))->GetCount(), 3);

  // Custom attributes: unknown names stay readable; an empty value is not stored.
  EXPECT_STREQ(own->GetCustomAttribute(L"groupId"), L"12");
  EXPECT_EQ(own->GetCustomAttribute(L"empty"), nullptr);
  // Setting an empty value also removes one stored before.
  own->SetAttribute(L"groupId", L"");
  EXPECT_EQ(own->GetCustomAttribute(L"groupId"), nullptr);
}

TEST(Builder, WindowSkinCarriesFontsDefaultsAndIncludes) {
  CPaintManagerUI::SetResourceType(UILIB_FILE);
  CPaintManagerUI::SetResourcePath(ZU_DUILIB_TESTDATA L"/Skin/");
  CPaintManagerUI pm;
  CDialogBuilder builder;
  // The name does not start with '<', so it is read from the resource folder set above.
  CControlUI* root = builder.Create(L"layout.xml", nullptr, nullptr, &pm);
  ASSERT_NE(root, nullptr);
  pm.AttachDialog(root);
  EXPECT_EQ(pm.GetInitSize().cx, 400);
  TFontInfo* f = pm.GetFontInfo(3);
  EXPECT_EQ(f->iSize, 16);
  EXPECT_TRUE(f->bBold);
  auto* fixed = static_cast<CButtonUI*>(pm.FindControl(L"fixed"));
  EXPECT_EQ(fixed->GetTextColor(), 0xFF112233u);
  EXPECT_STREQ(fixed->GetCustomAttribute(L"custom"), L"fromdefault");
  EXPECT_EQ(pm.FindSubControlByName(pm.FindControl(L"box"), L"floating")->GetParent(), pm.FindControl(L"box"));
}

TEST(Builder, MissingOrBrokenSkinsAreReported) {
  // Collects the names of failed loads, which the builder reports through the process-wide
  // notifier.
  struct Notify : IXMLLoadNotify {
    std::vector<std::wstring> failed;
    void OnXmlLoad(bool ok, const std::wstring& name) override {
      if (!ok) failed.push_back(name);
    }
    void OnViewShowResult(const wchar_t*, const wchar_t*) override {}
  } notify;
  CPaintManagerUI::SetResuoreNotify(&notify);
  CPaintManagerUI pm;
  CDialogBuilder builder;
  EXPECT_EQ(builder.Create(L"No\\Such.xml", nullptr, nullptr, &pm), nullptr);
  EXPECT_EQ(builder.Create(L"<Window><VerticalLayout></Window>", nullptr, nullptr, &pm), nullptr);
  // notify is a local variable, so it is unregistered before the assertion below, which could
  // leave the test early and keep a dangling pointer in the global.
  CPaintManagerUI::SetResuoreNotify(nullptr);
  // The first name cannot be read and the second text has a mismatched closing tag; each failure
  // is reported once.
  ASSERT_EQ(notify.failed.size(), 2u);
  EXPECT_EQ(notify.failed[0], L"No\\Such.xml");
}

TEST(Builder, DeeplyNestedSkinFailsWithAClearError) {
  auto nested = [](int levels) {
    std::wstring xml;
    for (int i = 0; i < levels; ++i) xml += L"<VerticalLayout>";
    for (int i = 0; i < levels; ++i) xml += L"</VerticalLayout>";
    return xml;
  };
  CPaintManagerUI pm;
  CDialogBuilder fine;
  CControlUI* root = fine.Create(nested(200).c_str(), nullptr, nullptr, &pm);
  ASSERT_NE(root, nullptr);
  // This tree was not attached, so the manager does not own it and the test frees it.
  delete root;
  CDialogBuilder deep;
  // The depth check does not recurse, so 300,000 levels are refused before a recursive step could
  // exhaust the stack. The 200 levels above lie under the limit of 256.
  EXPECT_EQ(deep.Create(nested(300'000).c_str(), nullptr, nullptr, &pm), nullptr);
  EXPECT_NE(std::wstring(deep.GetLastError().GetData()).find(L"deeper than 256 levels"), std::wstring::npos);
}
