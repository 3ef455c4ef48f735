/*
 * Checks, for each of the 19 voices, that picking its engine type and voice makes
 * BeginSynthesisSession send the matching ent and vcn values in its parameter string, read from
 * the single engine call the scripted engine records.
 */
#include "DeskFixture.h"

#include "SessionBegin.h"

// Every voice a user can pick, and the engine and voice values its session is begun with.
TEST_F(DeskTest, EveryPickedVoiceSendsItsOwnEngineAndVoiceValues)
{
    const struct
    {
        int engineType;
        int voice;
        const char* shown;
        const char* values;
    } rows[] = {
        {0, 0, "小妍(青年女声)", ",ent=intp65,vcn=xiaoyan,"},
        {0, 1, "小宇(青年男声)", ",ent=intp65,vcn=xiaoyu,"},
        {1, 0, "Catherine（英文女声）", ",ent=intp65_en,vcn=Catherine,"},
        {1, 1, "henry（英文男声）", ",ent=intp65_en,vcn=henry,"},
        {2, 0, "小梅（粤语）", ",ent=vivi21,vcn=vixm,"},
        {2, 1, "小莉（台湾普通话）", ",ent=vivi21,vcn=vixl,"},
        {2, 2, "小蓉（四川话）", ",ent=vivi21,vcn=vixr,"},
        {2, 3, "小芸（东北话）", ",ent=vivi21,vcn=vixyun,"},
        {2, 4, "小坤（河南话）", ",ent=vivi21,vcn=vixk,"},
        {2, 5, "小强（湖南话）", ",ent=vivi21,vcn=vixqiang,"},
        {2, 6, "小莹（陕西话）", ",ent=vivi21,vcn=vixying,"},
        {2, 7, "小芹（青年女声）", ",ent=vivi21,vcn=vixq,"},
        {2, 8, "小峰（青年男声）", ",ent=vivi21,vcn=vixf,"},
        {2, 9, "楠楠（童年女声）", ",ent=vivi21,vcn=vinn,"},
        {2, 10, "小佳（少年女声）", ",ent=vivi21,vcn=vixjia,"},
        {2, 11, "天畅（青年女声）", ",ent=vivi21,vcn=vitch,"},
        {2, 12, "老孙（老年男声）", ",ent=vivi21,vcn=vils,"},
        {2, 13, "Terry（青年女英文）", ",ent=vivi21,vcn=viterry,"},
        {2, 14, "艳萍（带语气）", ",ent=vivi21,vcn=viyping,"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        // The engine type comes first because that pick refills the voice list and resets the
        // voice.
        PickByUser(form().组合框_引擎类型, row.engineType);
        PickByUser(form().组合框_发音人, row.voice);
        EXPECT_EQ(form().组合框_发音人->currentText(), QString::fromUtf8(row.shown));
        Script().calls.clear();
        ASSERT_EQ(desk::BeginSynthesisSession(), 0);
        ASSERT_EQ(Script().calls.size(), 1u);
        // The values are wrapped in commas so one voice cannot match as part of a longer one, such
        // as vixq inside vixqiang.
        EXPECT_NE(Script().calls[0].arguments[0].find(row.values), std::string::npos) << Script().calls[0].arguments[0];
    }
}
