#include "workspace/import/text_index.h"

#include "tests/support/printing.h"

#include <QHash>

namespace velmark::test {
namespace {

TEST(TextIndex, FindsWhatAHashOfStringsFinds)
{
    // Texts that are prefixes of one another, differ only in case or repeat, and far more than the table expects.
    QStringList texts;
    for (int number = 0; number < 5000; ++number) {
        const QString code = QString::number(number * 7919 % 5000);
        texts << code << "A-" + code << "a-" + code << code + ' ';
    }
    texts += texts.mid(0, 1000);
    texts << ""
          << "Crème"
          << "CRÈME";

    TextIndex<int> index(16);
    QHash<QString, int> expected;
    for (int position = 0; position < int(texts.size()); ++position) {
        int& value = index[texts[position]];
        EXPECT_EQ(value, expected.value(texts[position])) << texts[position];
        value = expected[texts[position]] = position + 1;
    }
    for (const QString& sought : texts + QStringList{"A-", "5000", "crème", "A-12 "}) {
        const int* found = index.find(sought);
        EXPECT_EQ(found ? *found : 0, expected.value(sought)) << sought;
    }
}

} // namespace
} // namespace velmark::test
