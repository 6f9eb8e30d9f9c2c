// The floor for a start: the plainest Qt program that shows a catalogue's
// films in a table (Qt's own table view over a small model), with no
// attribute, style or skin of its own. bench_startup starts it beside the
// program on the same display. `bench_table_start [FILE]` shows the films of
// the catalogue FILE ("row:N=" lines, TAB-separated cells), or none.
#include <QApplication>
#include <QFile>
#include <QTableView>

#include <vector>

namespace {

class Films : public QAbstractTableModel
{
public:
    explicit Films(const QString &file)
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return;
        const QString text = QString::fromUtf8(in.readAll());
        for (QStringView line : QStringView(text).split(u'\n')) {
            line = line.trimmed();
            if (!line.startsWith(u"row:"))
                continue;
            const qsizetype equals = line.indexOf(u'=');
            QStringList cells;
            for (QStringView cell : line.mid(equals + 1).split(u'\t'))
                cells.append(cell.toString());
            columns_ = std::max(columns_, int(cells.size()));
            rows_.push_back(std::move(cells));
        }
    }
    int rowCount(const QModelIndex &) const override { return int(rows_.size()); }
    int columnCount(const QModelIndex &) const override { return columns_; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return rows_[std::size_t(index.row())].value(index.column());
    }

private:
    std::vector<QStringList> rows_;
    int columns_ = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Films films(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    QTableView view;
    view.setModel(&films);
    view.resize(1000, 700);
    view.show();
    return app.exec();
}
