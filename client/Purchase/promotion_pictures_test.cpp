// The promotion pictures of a module read from the service's reply, and the picture that comes first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetCore/data_manager.h"
#include "Purchase/promotion_pictures.h"

namespace {

std::string Element(int reorder, const std::string& name, bool withLink = true) {
  std::string e = R"({"reorder":)" + std::to_string(reorder) + R"(,"pictureId":7,"pictureName":")" + name +
                  R"(","moduleCode":"SBFZLB","buyBtnStatus":1,"sevenPictureUrl":"https://p.example/ad/)" + name +
                  R"(.png","sixSixPictureUrl":"https://p.example/ad/)" + name + R"(-66.png")";
  if (withLink)
    e += R"(,"linkParametersJson":"\"{\\\"linkType\\\":\\\"web\\\",\\\"webLink\\\":\\\"https://www.corvane.example/)" +
         name + R"(\\\"}\"")";
  return e + "}";
}

std::string Reply(const std::vector<std::string>& elements) {
  std::string out = R"({"code":0,"msg":"success","response":[)";
  for (size_t i = 0; i < elements.size(); ++i) out += (i ? "," : "") + elements[i];
  return out + "]}";
}

class ModulePictures : public ::testing::Test {
 protected:
  void SetUp() override { CDataManager::Instance()->ClearModulePictures(); }
  void TearDown() override { CDataManager::Instance()->ClearModulePictures(); }
  int Parse(const std::string& text, int index = 2) {
    return purchase::ParseModulePictureReply(text, index, [this](const std::string&, const std::string& url, int) {
      fetched.push_back(url);
      return fetchResult;
    });
  }
  std::vector<std::string> Names(int index = 2) {
    std::vector<std::string> names;
    for (const auto& p : CDataManager::Instance()->GetModulePictures(index)) names.push_back(p.pictureName);
    return names;
  }
  std::vector<std::string> fetched;
  int fetchResult = 0;
};

TEST_F(ModulePictures, RepliesThatDoNotReadGiveMinusOne) {
  for (const std::string& text : {std::string(), std::string("{broken"), std::string(R"({"code":1,"response":[]})"),
                                  std::string(R"({"code":0,"response":{}})"), Reply({})}) {
    EXPECT_EQ(Parse(text), -1) << text;
  }
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(fetched.empty());
}

TEST_F(ModulePictures, ElementsWithLinksAreStoredAndFetched) {
  EXPECT_EQ(Parse(Reply({Element(1, "a"), Element(1, "nolink", false), Element(0, "b")})), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
  const auto pictures = CDataManager::Instance()->GetModulePictures(2);
  EXPECT_EQ(pictures[0].webLink, "https://www.corvane.example/a");
  EXPECT_EQ(pictures[0].linkType, "web");
  EXPECT_EQ(pictures[0].buyBtnStatus, 1);
  EXPECT_NE(pictures[0].localPicturePath.rfind("a.png"), std::string::npos);
  EXPECT_EQ(fetched, (std::vector<std::string>{"https://p.example/ad/a.png", "https://p.example/ad/b.png"}));
  // Nothing fetched: -1, the records stay.
  fetchResult = -1;
  EXPECT_EQ(Parse(Reply({Element(3, "c")}), 1), -1);
  EXPECT_EQ(Names(1), std::vector<std::string>{"c"});
}

TEST_F(ModulePictures, AMemberOfTheWrongKindEndsTheReplyWithoutEscaping) {
  const std::string wrong = R"({"reorder":"first","pictureName":"w","linkParametersJson":"\"{}\""})";
  int result = 0;
  EXPECT_NO_THROW(result = Parse(Reply({Element(1, "a"), wrong, Element(2, "b")})));
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Names(), std::vector<std::string>{"a"});
}

TEST(FirstPicture, LowestOrderAndOfEqualsTheServicesFirst) {
  auto picture = [](int reorder, const char* name) {
    ActivityPictureInfo p;
    p.reorder = reorder;
    p.pictureName = name;
    return p;
  };
  EXPECT_FALSE(purchase::FirstByReorder({}));
  EXPECT_EQ(purchase::FirstByReorder({picture(2, "x"), picture(1, "b"), picture(1, "c")})->pictureName, "b");
  std::vector<ActivityPictureInfo> equals;
  for (int i = 0; i < 40; ++i) equals.push_back(picture(i % 2 ? 5 : 9, i == 1 ? "first" : "later"));
  EXPECT_EQ(purchase::FirstByReorder(equals)->pictureName, "first");
}

}  // namespace
