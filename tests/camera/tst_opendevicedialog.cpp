#include "testmain.h"

#include <app/settingskeys.h>
#include <camera/opendevicedialog.h>
#include <camera/usbdevicemonitor.h>

#include <tesk/camerafactory.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QUdpSocket>

#include <functional>

namespace {

// A device on 127.0.0.1 that answers every probe it receives with the datagrams `answer`
// makes of it.
class LoopbackResponder final : public QObject
{
public:
    using Answer = std::function<QList<QByteArray>(const QByteArray& probe)>;

    explicit LoopbackResponder(Answer answer) : m_answer(std::move(answer))
    {
        m_socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
        connect(&m_socket, &QUdpSocket::readyRead, this, [this]() {
            while (m_socket.hasPendingDatagrams()) {
                QHostAddress from;
                quint16 port = 0;
                QByteArray probe(int(m_socket.pendingDatagramSize()), '\0');
                m_socket.readDatagram(probe.data(), probe.size(), &from, &port);
                m_probes.append(probe);
                for (const QByteArray& datagram : m_answer(probe)) {
                    m_socket.writeDatagram(datagram, from, port);
                }
            }
        });
    }
    QByteArray target() const { return "127.0.0.1:" + QByteArray::number(m_socket.localPort()); }
    int probeCount() const { return m_probes.size(); }

private:
    Answer m_answer;
    QUdpSocket m_socket;
    QList<QByteArray> m_probes;
};

QByteArray capture(const QByteArray& text, const char* pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(QString::fromLatin1(text)).captured(1).toLatin1();
}

QList<QByteArray> dravikAnswers(const QByteArray& probe)
{
    if (!probe.startsWith("DRAVIK/1 DISCOVER")) {
        return {};
    }
    const QByteArray token = capture(probe, "Token: (\\w+)");
    return {"DRAVIK/1 HERE\r\nToken: " + token + "\r\nName: Bench Box\r\nAddress: 127.0.0.2\r\n\r\n",
            "DRAVIK/1 HERE\r\nToken: " + token + "\r\nName: Second Box\r\nAddress: 127.0.0.3\r\n\r\n"};
}

QList<QByteArray> onvifAnswers(const QByteArray& probe)
{
    if (!probe.contains("NetworkVideoTransmitter")) {
        return {};
    }
    const QByteArray id = capture(probe, "MessageID>([^<]+)<");
    return {"<Envelope><Header><RelatesTo>" + id +
            "</RelatesTo></Header><Body><ProbeMatches><ProbeMatch>"
            "<Scopes>onvif://www.onvif.org/name/Gate%20Camera</Scopes>"
            "<XAddrs>http://127.0.0.4/onvif/device_service</XAddrs>"
            "</ProbeMatch></ProbeMatches></Body></Envelope>"};
}

// The dialog's widgets by their object names.
struct Form
{
    explicit Form(QDialog& dialog) : d(dialog) {}
    template <typename T> T* find(const char* name) const { return d.findChild<T*>(QLatin1String(name)); }

    QDialog& d;
    QTabWidget* tabs = find<QTabWidget>("tabWidget");
    QListWidget* usbList = find<QListWidget>("listWidget");
    QPushButton* open = find<QPushButton>("pushButtonOpenCamera");
    QComboBox* wifiType = find<QComboBox>("comboBoxWiFiType");
    QPushButton* wifiRefresh = find<QPushButton>("pushButtonRefreshWiFi");
    QListWidget* wifiList = find<QListWidget>("listWidgetDravik");
    QComboBox* address = find<QComboBox>("comboBoxWiFiAddress");
    QPushButton* wifiConnect = find<QPushButton>("pushButtonWiFiConnect");
    QComboBox* rtspUrl = find<QComboBox>("comboBoxRtspUrl");
    QPushButton* rtspConnect = find<QPushButton>("pushButtonRTSPConnect");
};

QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
    }
    return texts;
}

void setEmulatedCameras(int count)
{
    qputenv("TESK_CAMEMU", QByteArray::number(count));
}

// Cameras really attached to this machine come before the emulated ones.
int attachedCameras()
{
    setEmulatedCameras(0);
    return int(tesk::CameraFactory::deviceList().size());
}

void doubleClick(QListWidget* list, int row)
{
    // As a hand does it: the first press selects, the second makes it a double click.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

} // namespace

class TestOpenDeviceDialog final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startsOnUsbWithTheStoredStreamSecond();
    void usbItemOpensTheIndexItCarries();
    void hotPlugRefreshesTheUsbList();
    void addressPattern_data();
    void addressPattern();
    void wifiConnectNeedsAnItemAndNamesTheType();
    void streamAddressIsStoredAndOnlyAValidUrlOpened();
    void boxCameraScanFillsTheListAfterThreeSeconds();
    void scanEndFillsTheListOfTheScannedType();
    void closingDuringAScanStopsIt();

private:
    int m_attached = 0;
};

void TestOpenDeviceDialog::initTestCase()
{
    // Probes go to a loopback port where nothing answers unless a test sets its own
    // responder: no test ever broadcasts or multicasts.
    qputenv("TESK_DRAVIK_PROBE", "127.0.0.1:9");
    qputenv("TESK_NETCAM_PROBE", "127.0.0.1:9");
    m_attached = attachedCameras();
}

void TestOpenDeviceDialog::init()
{
    QSettings().clear();
    setEmulatedCameras(2);
}

void TestOpenDeviceDialog::startsOnUsbWithTheStoredStreamSecond()
{
    QSettings().setValue(SettingsKeys::RtspUrl, "rtsp://127.0.0.1:8554/bench");
    {
        OpenDeviceDialog dialog;
        Form form(dialog);
        QCOMPARE(form.tabs->currentIndex(), 0);
        QCOMPARE(items(form.wifiType), QStringList({"DRAVIK", "NETCAM"}));
        QVERIFY(!form.wifiConnect->isEnabled());

        // The fixed stream address first and current, the stored one second.
        const QString fixed = OpenDeviceDialog::defaultRtspUrl();
        QCOMPARE(fixed, "rtsp://" + OpenDeviceDialog::defaultNetcamAddresses().first() + "/live/0_00");
        QCOMPARE(items(form.rtspUrl), QStringList({fixed, "rtsp://127.0.0.1:8554/bench"}));
        QCOMPARE(form.rtspUrl->currentIndex(), 0);

        // The USB list is read at once and its first row chosen.
        QCOMPARE(form.usbList->count(), m_attached + 2);
        QCOMPARE(form.usbList->item(m_attached + 1)->text(), QString("Emulated Camera 2"));
        QCOMPARE(form.usbList->selectedItems(), QList<QListWidgetItem*>{form.usbList->item(0)});
        QVERIFY(form.open->isEnabled());
        form.usbList->clearSelection();
        QVERIFY(!form.open->isEnabled());
    }

    // The fixed address stored (its Connect was pressed) is not offered twice.
    QSettings().setValue(SettingsKeys::RtspUrl, OpenDeviceDialog::defaultRtspUrl());
    OpenDeviceDialog dialog;
    QCOMPARE(Form(dialog).rtspUrl->count(), 1);
}

void TestOpenDeviceDialog::usbItemOpensTheIndexItCarries()
{
    setEmulatedCameras(4);
    const int row = m_attached + 3;
    {
        OpenDeviceDialog dialog;
        Form form(dialog);
        QCOMPARE(form.usbList->item(row)->data(Qt::UserRole).toString(), QStringLiteral("0#%1").arg(row));
        QSignalSpy usb(&dialog, &OpenDeviceDialog::openUsbDevice);
        form.usbList->setCurrentRow(row);
        QTest::mouseClick(form.open, Qt::LeftButton);
        QCOMPARE(usb.count(), 1);
        QCOMPARE(usb.at(0).at(0).toInt(), row);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    OpenDeviceDialog dialog;
    Form form(dialog);
    QSignalSpy usb(&dialog, &OpenDeviceDialog::openUsbDevice);
    // Items whose data has no index open nothing (and say so).
    for (const QString& data : {QString("0#"), QString("0"), QString("0#three")}) {
        auto* item = new QListWidgetItem("Broken Camera", form.usbList);
        item->setData(Qt::UserRole, data);
        form.usbList->setCurrentItem(item);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("USB device item without an index"));
        QTest::mouseClick(form.open, Qt::LeftButton);
    }
    QCOMPARE(usb.count(), 0);

    // A double click opens the item under the pointer and closes the dialog.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    doubleClick(form.usbList, m_attached + 1);
    QCOMPARE(usb.count(), 1);
    QCOMPARE(usb.at(0).at(0).toInt(), m_attached + 1);
    QVERIFY(!dialog.isVisible());
}

void TestOpenDeviceDialog::hotPlugRefreshesTheUsbList()
{
    setEmulatedCameras(1);
    OpenDeviceDialog dialog;
    Form form(dialog);
    auto* monitor = dialog.findChild<UsbDeviceMonitor*>();
    QVERIFY(monitor);
    QSignalSpy refreshes(form.usbList->model(), &QAbstractItemModel::modelReset);

    // A camera plugged in: the list is read again a second later, once for the two nodes a
    // camera brings, and its first row is chosen.
    setEmulatedCameras(2);
    form.usbList->clearSelection();
    monitor->notify(UsbDeviceMonitor::Change::Arrived);
    QTest::qWait(300);
    monitor->notify(UsbDeviceMonitor::Change::Arrived);
    QTest::qWait(500);
    QCOMPARE(form.usbList->count(), m_attached + 1);
    QTRY_COMPARE_WITH_TIMEOUT(form.usbList->count(), m_attached + 2, 1500);
    QCOMPARE(form.usbList->selectedItems(), QList<QListWidgetItem*>{form.usbList->item(0)});
    QTest::qWait(300);
    QCOMPARE(refreshes.count(), 1);

    // Pulled out: at once.
    setEmulatedCameras(1);
    monitor->notify(UsbDeviceMonitor::Change::Removed);
    QCOMPARE(form.usbList->count(), m_attached + 1);
    QCOMPARE(refreshes.count(), 2);
}

void TestOpenDeviceDialog::addressPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("connectable");
    QTest::newRow("address") << "10.0.0.7" << true;
    QTest::newRow("words around it") << "camera at 192.168.4.20 please" << true;
    // Not anchored: "56.1.1.1" inside the text is an address.
    QTest::newRow("octet too big, tail matches") << "256.1.1.1" << true;
    QTest::newRow("no octet fits") << "999.999.999.999" << false;
    QTest::newRow("three parts") << "10.0.7" << false;
    QTest::newRow("host name") << "camera.local" << false;
}

void TestOpenDeviceDialog::addressPattern()
{
    QFETCH(QString, text);
    QFETCH(bool, connectable);
    QCOMPARE(OpenDeviceDialog::containsIpAddress(text), connectable);

    // Typing it (no Enter) sets the Connect button the same way.
    OpenDeviceDialog dialog;
    Form form(dialog);
    QTest::keyClicks(form.address->lineEdit(), text);
    QCOMPARE(form.wifiConnect->isEnabled(), connectable);
}

void TestOpenDeviceDialog::wifiConnectNeedsAnItemAndNamesTheType()
{
    OpenDeviceDialog dialog;
    Form form(dialog);
    QSignalSpy network(&dialog, &OpenDeviceDialog::openNetworkDevice);

    // Typed without Enter: Connect is enabled, but the box holds no item, so nothing happens.
    QTest::keyClicks(form.address->lineEdit(), "10.0.0.7");
    QVERIFY(form.wifiConnect->isEnabled());
    QTest::ignoreMessage(QtDebugMsg, "No network device chosen; nothing to connect to");
    QTest::mouseClick(form.wifiConnect, Qt::LeftButton);
    QCOMPARE(network.count(), 0);
    QVERIFY(dialog.result() != QDialog::Accepted);

    // Enter makes it an item; it connects as a box camera.
    QTest::keyClick(form.address->lineEdit(), Qt::Key_Return);
    QTest::mouseClick(form.wifiConnect, Qt::LeftButton);
    QCOMPARE(network.count(), 1);
    QCOMPARE(network.at(0), QVariantList({int(tesk::SDKBoxCamera), QString("10.0.0.7")}));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    // Network cameras get the two fixed addresses, in different subnets, each ending in .1.
    const QStringList defaults = OpenDeviceDialog::defaultNetcamAddresses();
    QCOMPARE(defaults.size(), 2);
    QVERIFY(defaults.at(0).endsWith(".1") && defaults.at(1).endsWith(".1"));
    QVERIFY(defaults.at(0).section('.', 0, 2) != defaults.at(1).section('.', 0, 2));
    form.wifiType->setCurrentIndex(1);
    QCOMPARE(items(form.address), defaults);
    QCOMPARE(form.address->currentText(), defaults.at(0));
    form.address->setCurrentIndex(1);
    QTest::mouseClick(form.wifiConnect, Qt::LeftButton);
    QCOMPARE(network.at(1), QVariantList({int(tesk::SDKNetworkCamera), defaults.at(1)}));

    // Back to box cameras: empty until a scan result is chosen.
    form.wifiType->setCurrentIndex(0);
    QCOMPARE(form.address->count(), 0);
    QVERIFY(!form.wifiConnect->isEnabled());
}

void TestOpenDeviceDialog::streamAddressIsStoredAndOnlyAValidUrlOpened()
{
    QSettings().setValue(SettingsKeys::RtspUrl, "rtsp://127.0.0.1:8554/old");
    OpenDeviceDialog dialog;
    Form form(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy network(&dialog, &OpenDeviceDialog::openNetworkDevice);

    // Empty: stored as it is, and the dialog stays open.
    form.rtspUrl->lineEdit()->clear();
    QTest::ignoreMessage(QtDebugMsg, "The stream address is not a valid URL; nothing opened");
    QTest::mouseClick(form.rtspConnect, Qt::LeftButton);
    QVERIFY(QSettings().contains(SettingsKeys::RtspUrl));
    QCOMPARE(QSettings().value(SettingsKeys::RtspUrl).toString(), QString());
    QCOMPARE(network.count(), 0);
    QVERIFY(dialog.isVisible());

    const QString url = "rtsp://user:secret@127.0.0.1:8554/test";
    form.rtspUrl->lineEdit()->setText(url);
    QTest::mouseClick(form.rtspConnect, Qt::LeftButton);
    QCOMPARE(network.count(), 1);
    QCOMPARE(network.at(0), QVariantList({int(tesk::SDKRtsp), url}));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(QSettings().value(SettingsKeys::RtspUrl).toString(), url);
}

void TestOpenDeviceDialog::boxCameraScanFillsTheListAfterThreeSeconds()
{
    LoopbackResponder boxes(dravikAnswers);
    qputenv("TESK_DRAVIK_PROBE", boxes.target());
    OpenDeviceDialog dialog;
    Form form(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    form.tabs->setCurrentIndex(1);
    QSignalSpy network(&dialog, &OpenDeviceDialog::openNetworkDevice);

    QTest::mouseClick(form.wifiRefresh, Qt::LeftButton);
    QTest::qWait(OpenDeviceDialog::ScanDurationMs - 500);
    QVERIFY(boxes.probeCount() > 0);
    QCOMPARE(form.wifiList->count(), 0); // answers have come, but the list is read at the end
    QTRY_COMPARE_WITH_TIMEOUT(form.wifiList->count(), 2, 2000);
    qputenv("TESK_DRAVIK_PROBE", "127.0.0.1:9");

    QCOMPARE(form.wifiList->item(0)->text(), QString("Bench Box 127.0.0.2"));
    QCOMPARE(form.wifiList->item(1)->text(), QString("Second Box 127.0.0.3"));
    QCOMPARE(form.wifiList->item(1)->data(Qt::UserRole).toString(), QString("127.0.0.3"));
    // The first is chosen, its address fills the box, and it matches the pattern.
    QCOMPARE(form.wifiList->currentRow(), 0);
    QCOMPARE(items(form.address), QStringList{"127.0.0.2"});
    QVERIFY(form.wifiConnect->isEnabled());

    doubleClick(form.wifiList, 1);
    QCOMPARE(network.count(), 1);
    QCOMPARE(network.at(0), QVariantList({int(tesk::SDKBoxCamera), QString("127.0.0.3")}));
    QVERIFY(!dialog.isVisible());
}

void TestOpenDeviceDialog::scanEndFillsTheListOfTheScannedType()
{
    LoopbackResponder cameras(onvifAnswers);
    qputenv("TESK_NETCAM_PROBE", cameras.target());
    OpenDeviceDialog dialog;
    Form form(dialog);
    form.wifiType->setCurrentIndex(1);
    QTest::mouseClick(form.wifiRefresh, Qt::LeftButton);
    QTest::qWait(1000);

    // Switching type during the scan empties the address box ...
    form.wifiType->setCurrentIndex(0);
    QCOMPARE(form.address->count(), 0);
    QVERIFY(!form.wifiConnect->isEnabled());

    // ... yet the scan's end lists what it was scanning for.
    QTRY_COMPARE_WITH_TIMEOUT(form.wifiList->count(), 1, 3000);
    qputenv("TESK_NETCAM_PROBE", "127.0.0.1:9");
    QVERIFY(cameras.probeCount() > 0);
    QCOMPARE(form.wifiList->item(0)->text(), QString("Gate Camera 127.0.0.4"));
    QCOMPARE(items(form.address), QStringList{"127.0.0.4"});
    QVERIFY(form.wifiConnect->isEnabled());
}

void TestOpenDeviceDialog::closingDuringAScanStopsIt()
{
    // The library probes three times in 1.5 s; a dialog closed after the first stops the rest.
    LoopbackResponder boxes(dravikAnswers);
    qputenv("TESK_DRAVIK_PROBE", boxes.target());
    {
        OpenDeviceDialog dialog;
        QTest::mouseClick(Form(dialog).wifiRefresh, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.probeCount(), 1, 1000);
    }
    QTest::qWait(2000);
    qputenv("TESK_DRAVIK_PROBE", "127.0.0.1:9");
    QCOMPARE(boxes.probeCount(), 1);
}

QUARNEL_TEST_MAIN(TestOpenDeviceDialog)
#include "tst_opendevicedialog.moc"
