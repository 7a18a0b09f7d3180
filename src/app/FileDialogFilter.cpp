/*
 * Converts the sheets' pipe-joined filter strings into Qt file-dialog entries and default
 * suffixes. SplitPairs cuts the string into description and pattern pairs. Both QtNameFilters and
 * SuffixOfFilter index those pairs by position, so entry n of one matches pair n of the other.
 */
#include "app/FileDialogFilter.hpp"

#include <QRegularExpression>
#include <utility>
#include <vector>

namespace revevora {

namespace {

std::vector<std::pair<QString, QString>> SplitPairs(std::string_view filter) {
  const QStringList parts = QString::fromUtf8(filter.data(), qsizetype(filter.size())).split('|');
  std::vector<std::pair<QString, QString>> pairs;
  // Steps two parts at a time, so an odd last part has no partner and is dropped; an empty string
  // splits into one part and so gives no pairs.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    pairs.emplace_back(parts[i].trimmed(), parts[i + 1].trimmed());
  }
  return pairs;
}

QStringList QtPatterns(const QString& patterns) {
  QStringList out;
  auto add = [&out](const QString& p) {
    if (!p.isEmpty() && !out.contains(p)) out << p;
  };
  // Patterns may be separated by semicolons or whitespace, and add skips repeats: "*.txt;*.TXT"
  // yields "*.txt *.TXT" once each, not four entries.
  for (QString p :
       patterns.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts)) {
    if (p == QStringLiteral("*.*")) p = QStringLiteral("*");
    add(p);
    const qsizetype dot = p.lastIndexOf('.');
    if (dot >= 0 && p != QStringLiteral("*")) {
      add(p.left(dot) + p.mid(dot).toLower());
      add(p.left(dot) + p.mid(dot).toUpper());
    }
  }
  return out;
}

}  // namespace

QStringList QtNameFilters(std::string_view filter) {
  QStringList filters;
  for (const auto& [description, patterns] : SplitPairs(filter)) {
    QString text = description;
    const QString written = QStringLiteral("(") + patterns + QStringLiteral(")");
    // Example: "Txt (*.txt)|*.txt" becomes "Txt (*.txt *.TXT)" rather than "Txt (*.txt) (*.txt
    // *.TXT)".
    if (text.endsWith(written)) text = text.chopped(written.size()).trimmed();
    if (text.isEmpty()) text = patterns;
    filters << text + QStringLiteral(" (") + QtPatterns(patterns).join(' ') + QStringLiteral(")");
  }
  return filters;
}

QString SuffixFromPattern(std::string_view pattern) {
  QString p = QString::fromUtf8(pattern.data(), qsizetype(pattern.size())).trimmed();
  // Only the first of several patterns counts: "*.jdf;*.txt" gives "jdf".
  const qsizetype semicolon = p.indexOf(';');
  if (semicolon >= 0) p = p.left(semicolon);
  const qsizetype dot = p.lastIndexOf('.');
  if (dot < 0) return {};
  const QString suffix = p.mid(dot + 1);
  if (suffix.isEmpty() || suffix.contains('*') || suffix.contains('?')) return {};
  return suffix;
}

QString SuffixOfFilter(std::string_view filter, int index) {
  const auto pairs = SplitPairs(filter);
  if (index < 0 || std::size_t(index) >= pairs.size()) return {};
  return SuffixFromPattern(pairs[std::size_t(index)].second.toStdString());
}

}  // namespace revevora
