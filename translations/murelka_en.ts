<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>murelka</name>
    <message>
        <source>項目選択をして下さい。</source>
        <translation>Choose an item first.</translation>
    </message>
    <message>
        <source>データ数が２個以上のファイルを選択して下さい。</source>
        <translation>Choose a file of two frames or more.</translation>
    </message>
    <message>
        <source>項目別の選択を先にして下さい。</source>
        <translation>Choose one item first.</translation>
    </message>
    <message>
        <source>折れ線グラフ表示をしますか？</source>
        <translation>Show the line graph?</translation>
    </message>
    <message>
        <source>電流</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>電圧</source>
        <translation>Voltage</translation>
    </message>
    <message>
        <source>電力</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>BMP画像形式で保存します。ファイル名の拡張子を BMPにして下さい。</source>
        <translation>The picture is saved as BMP. Give the file name the extension BMP.</translation>
    </message>
    <message>
        <source>ファイルを読み込めませんでした。</source>
        <translation>The file could not be read.</translation>
    </message>
    <message>
        <source>通常のファイルではありません。</source>
        <translation>This is not a regular file.</translation>
    </message>
    <message>
        <source>解析したデータファイルです。上書きせずに、別の名前で保存して下さい。</source>
        <translation>This is the dump being analysed. Save under another name; it is not replaced.</translation>
    </message>
    <message>
        <source>整形して解析しますか？</source>
        <translation>Tidy it and analyse it?</translation>
    </message>
    <message>
        <source>整形した写しを解析しています（ファイルは変わっていません）</source>
        <translation>A tidied copy is analysed (the file is unchanged)</translation>
    </message>
    <message>
        <source>%1行目%2文字目 エラー：%3</source>
        <translation>line %1, character %2, error: %3</translation>
    </message>
    <message>
        <source>%1行目%2文字目 警告：%3</source>
        <translation>line %1, character %2, warning: %3</translation>
    </message>
    <message>
        <source>%1行目 エラー：%2</source>
        <translation>line %1, error: %2</translation>
    </message>
    <message>
        <source>%1行目 警告：%2</source>
        <translation>line %1, warning: %2</translation>
    </message>
    <message>
        <source>murelka データ加工ファイルの選択</source>
        <translation>murelka Choose a dump file</translation>
    </message>
    <message>
        <source>murelka 解析ファイルに名前を付けて保存</source>
        <translation>murelka Save the report as</translation>
    </message>
    <message>
        <source>murelka グラフに名前を付けて保存</source>
        <translation>murelka Save the chart as</translation>
    </message>
    <message>
        <source>murelka ファイル OPEN / SAVE</source>
        <translation>murelka File OPEN / SAVE</translation>
    </message>
    <message>
        <source>ＯＫ</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>murelka.txt</source>
        <translation>murelka-en.txt</translation>
    </message>
    <message>
        <source>印刷できませんでした。</source>
        <translation>Nothing could be printed.</translation>
    </message>
    <message>
        <source>プリンタがありません。</source>
        <translation>There is no printer.</translation>
    </message>
    <message>
        <source>ファイル：%1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>プリンタ：%1</source>
        <translation>Printer: %1</translation>
    </message>
    <message>
        <source>開始ボタンを先に押して下さい。</source>
        <translation>Press the start button first.</translation>
    </message>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>ファイルを保存できませんでした。
%1
%2</source>
        <translation>The file could not be saved.
%1
%2</translation>
    </message>
    <message>
        <source>録音を解読できませんでした。</source>
        <translation>The recording could not be decoded.</translation>
    </message>
    <message>
        <source>録音を解読中。お待ち下さい。</source>
        <translation>Decoding. Please wait.</translation>
    </message>
    <message>
        <source>murelka-graph がありません</source>
        <translation>murelka-graph is missing</translation>
    </message>
    <message>
        <source>ウォーターフォールを描けませんでした。
</source>
        <translation>The waterfall could not be drawn.
</translation>
    </message>
    <message>
        <source>ウォーターフォールを作成中。お待ち下さい。</source>
        <translation>Drawing the waterfall. Please wait.</translation>
    </message>
    <message>
        <source>音声入力がありません。
受信機のスピーカー出力かライン出力を、サウンドカードの入力（マイクかライン入力）につないで下さい。</source>
        <translation>There is no audio input.
Connect the receiver&apos;s speaker or line output to the sound card&apos;s input (microphone or line in).</translation>
    </message>
    <message>
        <source>ビーコンは受信できませんでした。録音は残してあります：</source>
        <translation>No beacon was copied. The recording is kept:</translation>
    </message>
    <message>
        <source>Windows版の murelka は録音の解読と受信をしません。録音のコピーは Linux版の murelka-cli morse で作って下さい。</source>
        <translation>The Windows build of murelka neither decodes recordings nor listens. Make the copy of a recording with murelka-cli morse on Linux.</translation>
    </message>
    <message>
        <source>%1 がありません（%2）</source>
        <translation>%1 is missing (%2)</translation>
    </message>
</context>
<context>
    <name>murelka::BarChartWindow</name>
    <message>
        <source>   全項目表示(&amp;A)</source>
        <translation>   &amp;All items</translation>
    </message>
    <message>
        <source>項目別選択(&amp;S)</source>
        <translation>&amp;Select item</translation>
    </message>
    <message>
        <source>折れ線(&amp;L)</source>
        <translation>&amp;Line graph</translation>
    </message>
    <message>
        <source>：ファイル名</source>
        <translation>: file name</translation>
    </message>
    <message>
        <source>全項目</source>
        <translation>All items</translation>
    </message>
    <message>
        <source>項目別</source>
        <translation>By item</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>折れ線</source>
        <translation>Graph</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>murelka 棒グラフ表示</source>
        <translation>murelka Bar chart</translation>
    </message>
</context>
<context>
    <name>murelka::FileChooser</name>
    <message>
        <source>ファイル名：</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>ＯＫ</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>ドライブ %1 は使用できません。</source>
        <translation>Drive %1 cannot be used.</translation>
    </message>
    <message>
        <source>フォルダ %1 を開けません。</source>
        <translation>The folder %1 cannot be opened.</translation>
    </message>
    <message>
        <source>上書き保存しますか？</source>
        <translation>Replace the file?</translation>
    </message>
</context>
<context>
    <name>murelka::HowToUseWindow</name>
    <message>
        <source>受信データの加工例</source>
        <translation>How to prepare the received data</translation>
    </message>
    <message>
        <source>２組(120個の16進数)の場合  (sample2.txt)</source>
        <translation>Two frames (120 hexadecimal numbers)  (sample2.txt)</translation>
    </message>
    <message>
        <source>衛星から得られたデータを、このように空白行のないよう編集加工して下さい。データ解析は、20組（1200個の16進数）まで処理が可能です。 詳細については、murelka.txt を参照して下さい。</source>
        <translation>Edit the data received from the satellite into this form, without blank lines. Up to 20 frames (1200 hexadecimal numbers) are analysed. For the details, see murelka-en.txt.</translation>
    </message>
    <message>
        <source>murelka.txt を開く</source>
        <translation>Open murelka-en.txt</translation>
    </message>
    <message>
        <source>説明書が見つかりません。
%1</source>
        <translation>The user guide is not there.
%1</translation>
    </message>
    <message>
        <source>説明書を開けませんでした。
%1</source>
        <translation>The user guide could not be opened.
%1</translation>
    </message>
    <message>
        <source>murelka ヘルプ</source>
        <translation>murelka Help</translation>
    </message>
</context>
<context>
    <name>murelka::InformationWindow</name>
    <message>
        <source>衛星FO-29 ＰＳＫテレメトリ解析プログラム</source>
        <translation>FO-29 PSK telemetry analysis program</translation>
    </message>
    <message>
        <source>1996年(平成8年)8月17日に打ち上げられた、日本の人工衛星FO-29 から送信されるＰＳＫテレメトリ（太陽電池パネルの温度、発生電流、送信電力、姿勢などの衛星の状態を表すデータ)を自動的に解析するプログラムです。 </source>
        <translation>A program that analyses the PSK telemetry sent by FO-29, the Japanese satellite launched on 17 August 1996: the data that tell the satellite&apos;s state (the solar panels&apos; temperatures, the current they make, transmitter power, attitude and more). </translation>
    </message>
    <message>
        <source>murelka について</source>
        <translation>About murelka</translation>
    </message>
</context>
<context>
    <name>murelka::LineGraphWindow</name>
    <message>
        <source>折れ線項目選択(&amp;L)</source>
        <translation>&amp;Line graph item</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>印刷(&amp;P)</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>戻る(&amp;C)</source>
        <translation>Ba&amp;ck</translation>
    </message>
    <message>
        <source>終了(&amp;E)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>murelka 折れ線グラフ表示</source>
        <translation>murelka Line graph</translation>
    </message>
</context>
<context>
    <name>murelka::ListeningWindow</name>
    <message>
        <source>音声入力：</source>
        <translation>Input:</translation>
    </message>
    <message>
        <source>録音形式：</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>保存先：</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>変更</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>受信した文字：</source>
        <translation>Copied:</translation>
    </message>
    <message>
        <source>フレームごとの値：</source>
        <translation>Values of each frame:</translation>
    </message>
    <message>
        <source>ＣＷビーコンの受信</source>
        <translation>Listen to the CW beacon</translation>
    </message>
    <message>
        <source>停止中</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>受信中 %1&#x3000;%2</source>
        <translation>Listening %1  %2</translation>
    </message>
    <message>
        <source>録音の保存先</source>
        <translation>Folder of the recordings</translation>
    </message>
    <message>
        <source>ビーコンを探しています</source>
        <translation>Looking for the beacon</translation>
    </message>
    <message>
        <source>音調 %1 Hz&#x3000;速さ %2 wpm&#x3000;SNR %3 dB</source>
        <translation>Tone %1 Hz  Speed %2 wpm  SNR %3 dB</translation>
    </message>
    <message>
        <source>受信を始められませんでした。</source>
        <translation>Listening could not start.</translation>
    </message>
    <message>
        <source>受信中に次のことがありました。</source>
        <translation>While listening:</translation>
    </message>
</context>
<context>
    <name>murelka::MainWindow</name>
    <message>
        <source>衛星FO-29 ＰＳＫテレメトリ解析 Ver%1</source>
        <translation>FO-29 PSK telemetry analysis Ver%1</translation>
    </message>
    <message>
        <source>データファイルの選択</source>
        <translation>Choose a dump file</translation>
    </message>
    <message>
        <source>終&#x3000;了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>ファイルの種類：</source>
        <translation>File type:</translation>
    </message>
    <message>
        <source>録音ファイル</source>
        <translation>Recordings</translation>
    </message>
    <message>
        <source>ＣＷビーコンの受信</source>
        <translation>Listen to the CW beacon</translation>
    </message>
</context>
<context>
    <name>murelka::ProgressWindow</name>
    <message>
        <source>解析中。しばらくお待ち下さい。</source>
        <translation>Analysing. Please wait.</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>murelka::ResultWindow</name>
    <message>
        <source>ファイル名：</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>元データ：</source>
        <translation>Raw data:</translation>
    </message>
    <message>
        <source>解析結果：</source>
        <translation>Report:</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>グラフ</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>murelka ＰＳＫテレメトリ解析</source>
        <translation>murelka PSK telemetry analysis</translation>
    </message>
    <message>
        <source>警告%1件：%2</source>
        <translation>Warnings (%1): %2</translation>
    </message>
    <message>
        <source>警告%1件
</source>
        <translation>Warnings (%1)
</translation>
    </message>
    <message>
        <source>ウォーター
フォール</source>
        <translation>Waterfall</translation>
    </message>
</context>
<context>
    <name>murelka::VersionWindow</name>
    <message>
        <source>murelka バージョン情報</source>
        <translation>murelka Version</translation>
    </message>
</context>
<context>
    <name>murelka::WaterfallWindow</name>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>ウォーターフォール</source>
        <translation>Waterfall</translation>
    </message>
</context>
</TS>
