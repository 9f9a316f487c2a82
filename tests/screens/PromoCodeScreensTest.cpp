/*
 * Tests the promo codes panel, its rows and the details popup working together on the headless
 * layout. Codes are put into the player's progress, opening the panel through its hub turns them
 * into rows, and a row's info button passes its code on to the popup. Copied text and opened links
 * are read back from the recording system. Most checks press buttons directly with Click, while
 * Tap sends a finger through the backend and runs the frames that read it. Date formatting is also
 * tested alone, without a layout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Texture.h"
#include "screens/Menu/DateText.h"
#include "tests/screens/ScreenLayouts.h"

using namespace Source::Scripts;
using Menu::PromoCodeView;
using Menu::Data::PromoCodeData;
using platform::DateTime;
using platform::DateTimeKind;

namespace {

// Fills the other fields from the value, so a mix-up between codes shows up in any of them: "A"
// gets the id "promo-A" and a link containing A. The default date has a one-digit day and month,
// which exposes both their order and their zero padding.
std::shared_ptr<PromoCodeData> Code(const std::string& value, DateTime expires = DateTime::FromParts(2025, 3, 5, 0, 0, 0, DateTimeKind::Utc))
{
    auto code = std::make_shared<PromoCodeData>();
    code->Id = "promo-" + value;
    code->Value = value;
    code->ExpireDate = expires;
    code->ExternalLink = "https://example.org/morvane/" + value + "?from=game";
    code->Description = "Скидка на " + value;
    return code;
}

class PromoCodeScreensTest : public Morvane::Tests::ScreenLayouts {
protected:
    // The codes have to be registered first: BuildMenuScreens registers an empty run of its own
    // only when there is none yet.
    void Build(std::vector<std::shared_ptr<PromoCodeData>> codes)
    {
        RegisterRuntimeCache(std::move(codes));
        BuildMenuScreens();
    }

    // Reads the code each row holds, not the text it displays. A code without a value is listed as
    // "?", and each row must already have been given a code.
    std::vector<std::string> RowCodes() const
    {
        std::vector<std::string> codes;
        for (PromoCodeView* row : promoCodesPanel->PromoCodeViews())
            codes.push_back(row->PromoCode()->Value.value_or("?"));
        return codes;
    }

    // A row's widget by its name in the row template.
    template <class Widget>
    static Widget& Part(PromoCodeView& row, const std::string& name)
    {
        // Nothing is checked for null, so the name and widget type must match the row template,
        // for example "Info" with a Button; a wrong name crashes the test instead of failing it.
        return *row.Owner().FindChild(name)->GetComponent<Widget>();
    }
};

} // namespace

TEST_F(PromoCodeScreensTest, WithNoCodesTheListHasNoRowsAndThePendingTextIsHidden)
{
    Build({});
    panelsHub->OpenPromoCodesPanel();
    EXPECT_TRUE(promoCodesPanel->PromoCodeViews().empty());
    EXPECT_TRUE(promoContainer->Children().empty());
    EXPECT_FALSE(pendingText->IsEnabled());
}

TEST_F(PromoCodeScreensTest, RowsAreMadeOnceInTheRecordsOrderAndOneMoreForANewCode)
{
    Build({Code("A"), Code("B"), Code("C")});
    panelsHub->OpenPromoCodesPanel();
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"A", "B", "C"}));
    // Kept as pointers so that the later comparisons are about the same row objects, not about
    // rows with equal contents.
    const std::vector<PromoCodeView*> firstRows = promoCodesPanel->PromoCodeViews();

    panelsHub->ClosePromoCodesPanel();
    panelsHub->OpenPromoCodesPanel();
    EXPECT_EQ(promoCodesPanel->PromoCodeViews(), firstRows) << "reopening reuses the rows";

    // A fourth code collected since (writers replace the array).
    auto codes = *progress->CollectedPromoCodes;
    codes.push_back(Code("D"));
    // The cache service was built on this same progress object, so the panel finds the new array
    // the next time it opens.
    progress->CollectedPromoCodes = MakeArray(codes);
    panelsHub->ClosePromoCodesPanel();
    panelsHub->OpenPromoCodesPanel();
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"A", "B", "C", "D"}));
    // Counting the container's children also catches rows that were created but are not in the
    // panel's own list.
    EXPECT_EQ(promoContainer->Children().size(), 4u) << "exactly one new row";
    for (std::size_t i = 0; i < firstRows.size(); ++i)
        EXPECT_EQ(promoCodesPanel->PromoCodeViews()[i], firstRows[i]);

    // A shorter list refills the first rows and leaves the others as they were.
    progress->CollectedPromoCodes = MakeArray(std::vector{Code("E")});
    // The panel is still open here, and opening it again refills the rows all the same. E replaces
    // A in the first row, while B, C and D stay.
    panelsHub->OpenPromoCodesPanel();
    EXPECT_EQ(RowCodes(), (std::vector<std::string>{"E", "B", "C", "D"}));
}

TEST_F(PromoCodeScreensTest, TheExpiryDateReadsDayMonthYearInTheRowAndThePopup)
{
    Build({Code("MORVANE-CITY-10")});
    panelsHub->OpenPromoCodesPanel();
    PromoCodeView& row = *promoCodesPanel->PromoCodeViews().front();
    EXPECT_EQ(Part<platform::TextLabel>(row, "Code").Text(), "MORVANE-CITY-10");
    // The row and the popup put different words before the same date.
    EXPECT_EQ(Part<platform::TextLabel>(row, "ExpireDate").Text(), "до 05/03/2025");

    Part<platform::Button>(row, "Info").Click();
    EXPECT_EQ(promoPopup.expireDate->Text(), "действует до 05/03/2025");
    EXPECT_EQ(promoPopup.code->Text(), "MORVANE-CITY-10");
    EXPECT_EQ(promoPopup.description->Text(), "Скидка на MORVANE-CITY-10");
}

TEST(DateTextTest, DatesAreWrittenAsTheyStandWithTwoDigitDayAndMonth)
{
    // The cases cover zero padding of day, month and year, a leap day, and the earliest and latest
    // dates. The time and its kind must not shift the day: one second before midnight on 31
    // December is still 31/12.
    const struct {
        DateTime date;
        const char* text;
    } cases[] = {
        {DateTime::FromParts(2025, 3, 5, 0, 0, 0, DateTimeKind::Utc), "05/03/2025"},
        {DateTime::FromParts(2027, 12, 31, 23, 59, 59, DateTimeKind::Utc), "31/12/2027"},
        {DateTime::FromParts(2024, 2, 29, 12, 0, 0, DateTimeKind::Local), "29/02/2024"},
        {DateTime::FromParts(1, 1, 1, 0, 0, 0, DateTimeKind::Unspecified), "01/01/0001"},
        {DateTime(DateTime::MaxTicks, DateTimeKind::Utc), "31/12/9999"},
    };
    // The ISO text in the message tells which case failed.
    for (const auto& [date, text] : cases)
        EXPECT_EQ(Menu::DateText::DayMonthYear(date), text) << date.ToIsoString();
}

TEST_F(PromoCodeScreensTest, TheInfoButtonShowsTheDetailsOverTheBackgroundAndACloseButtonHidesThem)
{
    Build({Code("A"), Code("B")});
    panelsHub->OpenPromoCodesPanel();
    // The second row is used because a popup that took the first code regardless of the row would
    // pass with the first.
    PromoCodeView& second = *promoCodesPanel->PromoCodeViews()[1];
    Part<platform::Button>(second, "Info").Click();
    EXPECT_TRUE(Shown(*promoPopup.popup));
    EXPECT_TRUE(background->IsActiveSelf());
    EXPECT_EQ(promoPopup.code->Text(), "B");
    // A real tap at the button's middle. The hub listens to this button, so both the popup and the
    // dimming must go.
    Tap(*closeButton);
    EXPECT_FALSE(Shown(*promoPopup.popup));
    EXPECT_FALSE(background->IsActiveSelf());
}

TEST_F(PromoCodeScreensTest, TheCodeTextCopiesWhatTheCopyButtonCopiesInTheRowAndThePopup)
{
    Build({Code("MORVANE-PARK-15")});
    panelsHub->OpenPromoCodesPanel();
    PromoCodeView& row = *promoCodesPanel->PromoCodeViews().front();
    // Two buttons in the row and two in the popup, in each case the one over the code's text and
    // the copy button.
    const std::vector<platform::Button*> copiers = {&Part<platform::Button>(row, "CodeButton"), &Part<platform::Button>(row, "Copy"),
        promoPopup.codeButton, promoPopup.copyButton};
    // The popup has to be open before the loop, because its own buttons copy only while it is
    // shown.
    Part<platform::Button>(row, "Info").Click();
    for (platform::Button* copier : copiers) {
        // Emptied before each click, so the text left by the previous button cannot make this one
        // pass.
        system->SetClipboardText("");
        copier->Click();
        EXPECT_EQ(system->ClipboardText(), "MORVANE-PARK-15") << copier->Owner().Name();
    }
    // The popup hidden, its buttons copy nothing.
    popupsHub->HideAll();
    system->SetClipboardText("");
    promoPopup.copyButton->Click();
    EXPECT_EQ(system->ClipboardText(), "");
}

TEST_F(PromoCodeScreensTest, TheLinkButtonOpensThePartnersAddressAsItIs)
{
    auto withoutLink = Code("B");
    // A code with no link at all. Its button is clicked as well, and the expected list of one
    // address shows that it opened nothing.
    withoutLink->ExternalLink.reset();
    Build({Code("A"), withoutLink});
    panelsHub->OpenPromoCodesPanel();
    for (PromoCodeView* row : promoCodesPanel->PromoCodeViews())
        Part<platform::Button>(*row, "Link").Click();
    EXPECT_EQ(system->OpenedUrls(), std::vector<std::string>{"https://example.org/morvane/A?from=game"});
}

TEST_F(PromoCodeScreensTest, ThePopupShowsTheCodesPictureAndNoneForACodeWithout)
{
    Build({});
    auto withPicture = Code("A");
    // The sprite needs no texture, as the test only asks whether the same sprite object reached
    // the image.
    withPicture->Image = std::make_shared<platform::Sprite>("promo-city", nullptr, 320, 160);
    popupsHub->Show(Popups::ParametrizedPopupType::PromoCodeInfo, withPicture);
    EXPECT_EQ(promoPopup.image->GetSprite(), withPicture->Image);
    EXPECT_TRUE(promoPopup.image->IsEnabled());

    // Shown over the first code without hiding the popup in between, so the earlier picture has to
    // be cleared by Show itself.
    popupsHub->Show(Popups::ParametrizedPopupType::PromoCodeInfo, Code("B"));
    EXPECT_EQ(promoPopup.image->GetSprite(), nullptr);
    EXPECT_FALSE(promoPopup.image->IsEnabled()) << "no empty frame where the picture would be";
}

TEST_F(PromoCodeScreensTest, ARecordWithoutAListOfCodesShowsNoRows)
{
    Build({});
    // No array at all, which is a different case from the empty array that Build({}) sets up.
    progress->CollectedPromoCodes = nullptr;
    panelsHub->OpenPromoCodesPanel();
    EXPECT_TRUE(promoCodesPanel->PromoCodeViews().empty());
}
