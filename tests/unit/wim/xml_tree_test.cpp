#include <gtest/gtest.h>

#include "wim/utf16_text.h"
#include "wim/xml_tree.h"

namespace starsail::wim {
namespace {

TEST(XmlTree, ReadsElementsAttributesTextAndReferences) {
  std::string error;
  const auto root = parseXml(
      "<?xml version=\"1.0\"?><!-- c --><WIM a='1'><IMAGE INDEX=\"2\"><NAME> A &amp; B &#x4E2D;&#25991; "
      "</NAME><![CDATA[<raw>]]><e/></IMAGE></WIM> ",
      error);
  ASSERT_TRUE(root) << error;
  EXPECT_EQ(root->attribute("A"), "1");
  const XmlElement* image = root->child("image");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->attribute("index"), "2");
  EXPECT_EQ(root->textAt("IMAGE/NAME"), "A & B 中文");
  EXPECT_EQ(image->text, "<raw>");
  EXPECT_TRUE(root->find("IMAGE/E"));
  EXPECT_EQ(root->textAt("IMAGE/MISSING"), "");
}

TEST(XmlTree, RefusesWhatIsNotWellFormed) {
  const char* bad[] = {
      "",                            // no root
      "<a>",                         // not closed
      "<a></b>",                     // mismatched
      "<a>&bogus;</a>",              // unknown entity
      "<a>&#0;</a>",                 // no character
      "<a>&#xD800;</a>",             // a surrogate
      "<a>&#x110000;</a>",           // beyond Unicode
      "<a b=1></a>",                 // unquoted value
      "<a b='1'c='2'></a>",          // no blank between attributes
      "<a></a><b></b>",              // two roots
      "<!DOCTYPE a><a></a>",         // document types are not read
      "<a><!-- open</a>",            // unterminated comment
      "<a><![CDATA[x</a>",           // unterminated CDATA
      "<a b='<'></a>",               // '<' in a value
  };
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(parseXml(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(XmlTree, NestingIsBoundedSoNoInputExhaustsTheStack) {
  std::string error;
  std::string deep;
  for (int i = 0; i < maxXmlDepth; ++i) deep += "<a>";
  for (int i = 0; i < maxXmlDepth; ++i) deep += "</a>";
  EXPECT_TRUE(parseXml(deep, error)) << error;
  EXPECT_FALSE(parseXml("<a>" + deep + "</a>", error));
  EXPECT_FALSE(parseXml(std::string(100000, '<'), error));
}

TEST(Utf16Text, DecodesPairsAndRefusesBrokenText) {
  // BOM, "A", U+1F600 as a pair, trailing zero.
  EXPECT_EQ(utf8FromUtf16Le(std::string("\xFF\xFE" "A\0" "\x3D\xD8\x00\xDE" "\0\0", 10)), "A\xF0\x9F\x98\x80");
  EXPECT_FALSE(utf8FromUtf16Le(std::string("A\0B", 3)));                   // odd length
  EXPECT_FALSE(utf8FromUtf16Le(std::string("\x3D\xD8" "A\0", 4)));         // high surrogate alone
  EXPECT_FALSE(utf8FromUtf16Le(std::string("\x00\xDE", 2)));               // low surrogate alone
  EXPECT_FALSE(utf8FromUtf16Le(std::string("A\0\0\0B\0", 6)));             // zero inside
}

}  // namespace
}  // namespace starsail::wim
