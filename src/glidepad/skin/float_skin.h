// The skin manager's observer interface. The manager calls the notifications on its own threads
// with its lock held, so an observer only stores and posts to its window; the Apply operations
// then run on the window's thread.
#pragma once

class IFloatSkin {
public:
    // The current skin changed to `name`; flag is always 1.
    virtual void OnSkinChanged(const wchar_t* name, int flag) = 0;
    virtual void OnSkinListChanged() = 0;
    virtual void Reserved2() = 0;
    virtual void OnDownloadBegin(const wchar_t* name) = 0;
    // The download library's progress value.
    virtual void OnDownloadProgress(const wchar_t* name, int progress) = 0;
    virtual void OnDownloadSuccess(const wchar_t* name) = 0;
    virtual void OnDownloadFail(const wchar_t* name) = 0;
    virtual void OnDownloadStop(const wchar_t* name) = 0;
    virtual void ApplySkinChange(const wchar_t* name, int flag) = 0;
    virtual void ApplySkinListChange() = 0;

protected:
    ~IFloatSkin() = default;
};

// What the downloader tells the skin manager about one download; the manager passes each on to
// every observer.
class IFloatSkinDownloadCallback {
public:
    virtual void OnBegin(const wchar_t* name) = 0;
    virtual void OnProgress(const wchar_t* name, int progress) = 0;
    virtual void OnSuccess(const wchar_t* name) = 0;
    virtual void OnStop(const wchar_t* name) = 0;
    virtual void OnFail(const wchar_t* name) = 0;

protected:
    ~IFloatSkinDownloadCallback() = default;
};

// The receiver of "GetSkinData": called once, synchronously, with a stream's bytes.
class ISkinDataSink {
public:
    virtual void Write(const void* data, unsigned long size) = 0;

protected:
    ~ISkinDataSink() = default;
};
