/*
 * Builds the modal coordinate-type dialog: two radio buttons, a combo listing the zone meridians,
 * and OK and Cancel buttons. Choosing the second button enables the zone combo and choosing the
 * first disables it. OK refuses to close while the second type has no zone picked, and Answer
 * reads the choice after the dialog closes.
 */
#include "app/TfrmGridOrKartezyen.hpp"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>

#include "geodesy/TransverseMercator.hpp"

namespace revevora {

TfrmGridOrKartezyen::TfrmGridOrKartezyen(QWidget* parent) : QDialog(parent) {
  using T = CoordinateTypeTexts;
  setObjectName(QStringLiteral("frmGridOrKartezyen"));
  setWindowTitle(QString::fromUtf8(T::kCaption));
  setModal(true);
  // Fixed size, no window buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QString::fromUtf8(T::kGroupCaption), this);
  group->setObjectName(QStringLiteral("rgKoordSystem"));
  auto* groupLayout = new QGridLayout(group);
  auto* buttons = new QButtonGroup(group);
  for (int i = 0; i < 2; ++i) {
    rgKoordSystemItems[i] = new QRadioButton(QString::fromUtf8(T::kItems[i]), group);
    // Each button's id is its index, which is what rgKoordSystemChanging and Answer test.
    buttons->addButton(rgKoordSystemItems[i], i);
    groupLayout->addWidget(rgKoordSystemItems[i], i, 0, 1, 2);
  }
  Label1 = new QLabel(QString::fromUtf8(T::kZoneLabel), group);
  cbDOM = new QComboBox(group);
  cbDOM->setObjectName(QStringLiteral("cbDOM"));
  for (int i = 0; i < kZoneListSize; ++i) cbDOM->addItem(QString::number(ZoneListMeridian(i)));
  // The combo starts with nothing selected, so the user has to pick a zone; OK checks for this
  // index of -1.
  cbDOM->setCurrentIndex(-1);
  Label1->setBuddy(cbDOM);
  groupLayout->addWidget(Label1, 2, 0);
  groupLayout->addWidget(cbDOM, 2, 1);
  layout->addWidget(group);

  auto* row = new QHBoxLayout();
  row->addStretch(1);
  btnOk = new QPushButton(QString::fromUtf8(T::kOk), this);
  btnOk->setDefault(true);
  btnCancel = new QPushButton(QString::fromUtf8(T::kCancel), this);
  row->addWidget(btnOk);
  row->addWidget(btnCancel);
  layout->addLayout(row);

  // idToggled also fires for the button being unchecked; only the newly checked one is acted on.
  connect(buttons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) rgKoordSystemChanging(id);
  });
  connect(btnOk, &QPushButton::clicked, this, &TfrmGridOrKartezyen::RzDialogButtons1ClickOk);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  rgKoordSystemItems[0]->setChecked(true);
  // The dialog opens on the first type with the zone list disabled.
  rgKoordSystemChanging(0);
  // The size is fixed to the layout's hint, taken once every widget is in place.
  setFixedSize(sizeHint());
}

void TfrmGridOrKartezyen::rgKoordSystemChanging(int NewIndex) {
  Label1->setEnabled(NewIndex == 1);
  cbDOM->setEnabled(NewIndex == 1);
}

void TfrmGridOrKartezyen::RzDialogButtons1ClickOk() {
  if (rgKoordSystemItems[1]->isChecked() && cbDOM->currentIndex() < 0) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Bilgi"),
                    QString::fromUtf8(CoordinateTypeTexts::kZoneMissing), QMessageBox::Ok, this);
    box.exec();
    return;
  }
  accept();
}

CoordinateType TfrmGridOrKartezyen::Answer() const {
  CoordinateType answer;
  answer.type = rgKoordSystemItems[1]->isChecked() ? 1 : 0;
  // With the first type the zone list is disabled, so the answer is -1 whatever the combo still
  // shows.
  answer.zoneEntry = cbDOM->isEnabled() ? cbDOM->currentIndex() : -1;
  return answer;
}

}  // namespace revevora
