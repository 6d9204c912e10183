#include "../camerasink.h"
#include "jpegcodec.h"
#include "nettesthelpers.h"
#include "networkcamera.h"
#include "streamurl.h"
#include "testmain.h"
#include "testpattern.h"

#include <tesk/camerafactory.h>
#include <tesk/errors.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<tesk::NetworkCamera> streamCamera(const QString& url)
{
    auto* camera = tesk::CameraFactory::getNetworkCamera(tesk::SDKRtsp, url.toStdString());
    return std::unique_ptr<tesk::NetworkCamera>(dynamic_cast<tesk::NetworkCamera*>(camera));
}

// The middle of the test pattern's second bar, in the fourth row, `fromRight` counting from the right edge.
bool isYellowBar(const QImage& image, bool fromRight = false)
{
    const int x = image.width() / 7 + image.width() / 14;
    const QRgb pixel = image.pixel(fromRight ? image.width() - 1 - x : x, 3);
    return qBlue(pixel) < 60 && qGreen(pixel) > 150 && qRed(pixel) > 150 && qAlpha(pixel) == 0xff;
}

} // namespace

class TestNetworkCamera final : public QObject
{
    Q_OBJECT

private slots:
    void addresses();
    void rtspStream_data();
    void rtspStream();
    void httpMjpegStream();
    void boxCameraWaitsForItsButton();
    void openErrors();
    void fileIsPlayedAtItsOwnPace();
};

void TestNetworkCamera::addresses()
{
    for (const char* good : {"127.0.0.1", "255.255.255.255"}) {
        QVERIFY2(tesk::isIpv4Address(good), good);
    }
    for (const char* bad :
         {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.", ".1.2.3", "1..2.3", "a.b.c.d", "1.2.3.4 ", "1234.1.1.1"}) {
        QVERIFY2(!tesk::isIpv4Address(bad), bad);
    }
    QCOMPARE(tesk::urlFromTemplate("rtsp://<address>:8554/<address>", "10.1.2.3"),
             std::string("rtsp://10.1.2.3:8554/10.1.2.3"));
    QCOMPARE(tesk::urlForLog("rtsp://admin:secret@127.0.0.1/live"), std::string("rtsp://admin:***@127.0.0.1/live"));
    QCOMPARE(tesk::urlForLog("rtsp://127.0.0.1/a@b:c"), std::string("rtsp://127.0.0.1/a@b:c"));
    QVERIFY(tesk::isLocalFile("/tmp/video.mp4") && tesk::isLocalFile("C:/video.mp4"));
    QVERIFY(!tesk::isLocalFile("http://127.0.0.1/x.mjpg"));

    // Addresses the factory cannot use give no camera; good ones keep their type code.
    const std::pair<tesk::SDKType, const char*> unusable[] = {{tesk::SDKBoxCamera, "not an address"},
                                                              {tesk::SDKNetworkCamera, "10.0.0.300"},
                                                              {tesk::SDKRtsp, ""},
                                                              {tesk::SDKType(7), "127.0.0.1"}};
    for (const auto& [type, address] : unusable) {
        QVERIFY2(!tesk::CameraFactory::getNetworkCamera(type, address), address);
    }
    std::unique_ptr<tesk::Camera> camera(tesk::CameraFactory::getNetworkCamera(tesk::SDKNetworkCamera, "127.0.0.1"));
    QVERIFY(camera);
    QCOMPARE(camera->info().type, 3);
    QCOMPARE(camera->info().address, std::string("127.0.0.1"));
    QCOMPARE(dynamic_cast<tesk::NetworkCamera&>(*camera).url(), std::string("rtsp://127.0.0.1/live/0_00"));
}

void TestNetworkCamera::rtspStream_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<int>("format");
    QTest::newRow("h264") << "h264" << int(tesk::Frame::H264);
    QTest::newRow("h265") << "h265" << int(tesk::Frame::H265);
    QTest::newRow("mjpeg") << "jpeg" << int(tesk::Frame::MJPEG);
}

void TestNetworkCamera::rtspStream()
{
    QFETCH(QString, codec);
    QFETCH(int, format);
    RtspServer server({QStringLiteral("--codec"), codec, QStringLiteral("--size"), QStringLiteral("320x240")});
    QVERIFY2(server.isReady(), qPrintable(server.error()));

    auto camera = streamCamera(server.url());
    QVERIFY(camera);
    CameraSink sink;
    sink.attach(*camera);
    // The default bound: connecting, probing and the first picture (the server's encoder
    // starts with the first client) must fit in it even on a busy machine.
    QElapsedTimer openTime;
    openTime.start();
    QCOMPARE(camera->open(1920, 1080), int(tesk::Ok));
    qInfo("open took %lld ms", openTime.elapsed());
    QVERIFY(camera->isOpened());
    QCOMPARE(camera->frameSize(), tesk::Size(320, 240));
    QCOMPARE(int(camera->frameFormat()), format);
    QCOMPARE(camera->setFrameSize(1920, 1080), int(tesk::ErrorNotSupported));

    QCOMPARE(camera->start(), int(tesk::Ok));
    QTRY_VERIFY_WITH_TIMEOUT(sink.frames.load() >= 10, 5000);
    QCOMPARE(sink.malformed.load(), 0);
    QCOMPARE(sink.image().size(), QSize(320, 240));
    QVERIFY2(isYellowBar(sink.image()), "channel order is not B, G, R, A");
    QVERIFY2(camera->frameRate() > 5.0 && camera->frameRate() < 30.0, qPrintable(QString::number(camera->frameRate())));

    if (codec == QLatin1String("h264")) {
        // Mirrored, the yellow bar is as far from the right edge.
        camera->setMirror(true);
        QVERIFY(sink.waitFrames(4, 3000));
        QVERIFY(isYellowBar(sink.image(), true));
        // Paused and resumed, like the window's pause button.
        camera->stop();
        const int paused = sink.frames.load();
        QTest::qWait(300);
        QCOMPARE(sink.frames.load(), paused);
        QCOMPARE(camera->start(), int(tesk::Ok));
        QTRY_VERIFY_WITH_TIMEOUT(sink.frames.load() > paused + 5, 5000);

        tesk::Frame grabbed;
        QCOMPARE(camera->grabMaxFrame(&grabbed, 1000, 3000), int(tesk::Ok));
        QCOMPARE(grabbed.width(), 320);
        QVERIFY(grabbed.ownsData());
    }

    server.kill();
    QTRY_COMPARE_WITH_TIMEOUT(sink.lostError.load(), int(tesk::ErrorDeviceLost), 6000);
    QVERIFY(!camera->isOpened());
    QCOMPARE(camera->start(), int(tesk::ErrorNotOpened));
    camera->close();
}

void TestNetworkCamera::httpMjpegStream()
{
    // A camera's HTTP motion-JPEG stream: one JPEG after another in a multipart answer.
    std::string body;
    tesk::TestPattern pattern;
    std::vector<uint8_t> rgb(176 * 144 * 4);
    for (int i = 0; i < 40; ++i) {
        pattern.render(176, 144, i, {}, rgb.data());
        tesk::Frame jpeg;
        QCOMPARE(tesk::encodeJpeg(rgb.data(), 176, 144, 80, &jpeg), int(tesk::Ok));
        body += "--frame\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(jpeg.dataSize()) +
                "\r\n\r\n" + std::string(reinterpret_cast<const char*>(jpeg.data()), jpeg.dataSize()) + "\r\n";
    }
    HttpServer http({{"/video.mjpg", {200, "multipart/x-mixed-replace;boundary=frame", body}}});
    auto camera = streamCamera(http.url(QStringLiteral("/video.mjpg")));
    CameraSink sink;
    sink.attach(*camera);
    QCOMPARE(camera->open(1920, 1080), int(tesk::Ok));
    QCOMPARE(camera->frameSize(), tesk::Size(176, 144));
    QCOMPARE(int(camera->frameFormat()), int(tesk::Frame::MJPEG));
    QCOMPARE(camera->start(), int(tesk::Ok));
    // The server sends a finite answer: the pictures, then the connection ends.
    QTRY_COMPARE_WITH_TIMEOUT(sink.lostError.load(), int(tesk::ErrorDeviceLost), 10000);
    QVERIFY2(sink.frames.load() >= 30, qPrintable(QString::number(sink.frames.load())));
    QCOMPARE(sink.malformed.load(), 0);
    QCOMPARE(sink.image().width(), 176);
    camera->close();
}

void TestNetworkCamera::boxCameraWaitsForItsButton()
{
    RtspServer server(
        {QStringLiteral("--path"), QStringLiteral("/live/0_00"), QStringLiteral("--mount-after"), QStringLiteral("2")});
    QVERIFY2(server.isReady(), qPrintable(server.error()));
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("default.ini"));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[network]\nurl_template = rtsp://<address>:%1/live/0_00\ntimeout_ms = 5000\n")
                   .arg(server.port())
                   .toUtf8());
    file.close();

    std::unique_ptr<tesk::Camera> box(tesk::CameraFactory::getNetworkCamera(tesk::SDKBoxCamera, "127.0.0.1"));
    QVERIFY(box);
    CameraSink sink;
    sink.attach(*box);
    QCOMPARE(box->loadRequestParam(ini.toStdString()), int(tesk::Ok));
    // Connected, but the stream is not there yet: open succeeds and placeholders follow.
    QCOMPARE(box->open(1920, 1080), int(tesk::Ok));
    auto& camera = dynamic_cast<tesk::NetworkCamera&>(*box);
    QVERIFY(camera.isWaitingForPicture());
    QCOMPARE(int(box->frameFormat()), int(tesk::Frame::NoPicture));
    QCOMPARE(box->start(), int(tesk::Ok));
    QTRY_VERIFY_WITH_TIMEOUT(sink.placeholders >= 2, 3000);
    QCOMPARE(sink.frames.load(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(sink.frames.load() >= 3, 8000);
    QVERIFY(!camera.isWaitingForPicture());
    QCOMPARE(box->frameSize(), tesk::Size(320, 240));
    QCOMPARE(int(box->frameFormat()), int(tesk::Frame::H264));
    box->close();
    QCOMPARE(sink.lostError.load(), -1);
}

void TestNetworkCamera::openErrors()
{
    RtspServer rtsp({});
    QVERIFY2(rtsp.isReady(), qPrintable(rtsp.error()));
    HttpServer http(
        {{"/text", {200, "text/plain", std::string(4000, 'x')}}, {"/locked", {401, "text/plain", "who are you"}}});
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("notes.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("these are notes, not a video\n") > 0);
    text.close();

    const struct
    {
        QString url;
        int error;
    } cases[] = {
        {QStringLiteral("rtsp://127.0.0.1:%1/test").arg(closedPort()), tesk::ErrorConnectionRefused},
        {QStringLiteral("http://127.0.0.1:%1/x.mjpg").arg(closedPort()), tesk::ErrorConnectionRefused},
        {rtsp.url(QStringLiteral("/nothing")), tesk::ErrorStreamNotFound},
        {http.url(QStringLiteral("/missing")), tesk::ErrorStreamNotFound},
        {http.url(QStringLiteral("/locked")), tesk::ErrorUnauthorized},
        {http.url(QStringLiteral("/text")), tesk::ErrorNoVideoStream},
        {http.url(QStringLiteral("/silent")), tesk::ErrorTimeout},
        {text.fileName(), tesk::ErrorNoVideoStream},
        {dir.filePath(QStringLiteral("gone.mp4")), tesk::ErrorFileNotFound},
    };
    for (const auto& c : cases) {
        auto camera = streamCamera(c.url);
        QVERIFY(camera);
        camera->setOpenTimeout(std::chrono::milliseconds(1000));
        QElapsedTimer timer;
        timer.start();
        const int result = camera->open(1920, 1080);
        QVERIFY2(result == c.error, qPrintable(QStringLiteral("%1: %2 (%3), expected %4")
                                                   .arg(c.url)
                                                   .arg(result)
                                                   .arg(QString::fromLatin1(tesk::errorText(result)))
                                                   .arg(c.error)));
        QVERIFY2(timer.elapsed() < 1800, qPrintable(c.url + QStringLiteral(" took %1 ms").arg(timer.elapsed())));
        QVERIFY(!camera->isOpened());
        QCOMPARE(camera->start(), int(tesk::ErrorNotOpened));
    }
}

void TestNetworkCamera::fileIsPlayedAtItsOwnPace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.mp4"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringLiteral("-v error -f lavfi -i testsrc=size=160x120:rate=20 -t 1.5 -pix_fmt yuv420p").split(' ')
                     << path);
    QVERIFY(ffmpeg.waitForFinished(30000));
    QCOMPARE(ffmpeg.exitCode(), 0);

    auto camera = streamCamera(path);
    CameraSink sink;
    sink.attach(*camera);
    QCOMPARE(camera->open(1920, 1080), int(tesk::Ok));
    QCOMPARE(camera->frameSize(), tesk::Size(160, 120));
    QCOMPARE(camera->frameRate(), 20.0);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(camera->start(), int(tesk::Ok));
    // The end of a file is its own loss: nothing more will come.
    QTRY_COMPARE_WITH_TIMEOUT(sink.lostError.load(), int(tesk::ErrorEndOfStream), 5000);
    QVERIFY2(timer.elapsed() >= 1200, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(sink.frames.load(), 30);
    QVERIFY(!camera->isOpened());
}

QUARNEL_TEST_MAIN(TestNetworkCamera)
#include "tst_networkcamera.moc"
