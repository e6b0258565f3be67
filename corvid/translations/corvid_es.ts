<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>QObject</name>
    <message>
        <source>Tessaly</source>
        <comment>Tessaly application name.</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvo Sport</source>
        <comment>Sport mode name.</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvo Corvid</source>
        <comment>Application name.</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranslationAbout</name>
    <message>
        <source>About Orvo Corvid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version: %0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright © Orvo Labs %0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&apos;https://www.corvid.example&apos;&gt;Orvo Labs&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&apos;%0&apos;&gt;%1&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&apos;%0&apos;&gt;Help&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranslationButtons</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Corvid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Corvid memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronize again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranslationDevices</name>
    <message>
        <source>Select your training computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To start synchronization, select your training computer from the list and click Next.
To check the identifier, select &apos;Connect &gt; Start&apos; from your training computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select your training computer and click Next or double-click your training computer on the list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching training computers...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>select &apos;Connect &gt; Start&apos; from your training computer.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranslationErrors</name>
    <message>
        <source>Corvid error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No connection to the server; please check your network settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvid could not initialize properly. Check that Orvo Daemon is running and start Corvid again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection failed. Server replied with an error code %0 . See the log for details and try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problems in server communication. Server did not respond in %0 seconds. Continue waiting for response...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect username or password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server reported an error while processing your data. If the problem persists, please report the error id to HelpDesk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server is temporarily unavailable due to maintenance downtime or excessive load. Please try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronization failed. Restart Corvid and/or reconnect data transfer unit and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection to the training computer was lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection to the wrist unit lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The training computer returned an invalid response.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problems reading the sent data.&lt;br&gt;Try again. If the problem persists, contact support@corvid.example.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server reported an error. Please try again later. If the problem persists, please report the error id to HelpDesk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic synchronization failed. To try again, start synchronization manually.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minor synchronization error occurred.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No monitor available from %0. Go to Products -page in %0 to add and teach new monitors to the system.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranslationGuidances</name>
    <message>
        <source>Start the Orvo Daemon service: in a terminal, run &apos;sudo systemctl start orvod&apos;.&lt;br&gt;If Daemon is already running, restart it with &apos;sudo systemctl restart orvod&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvid could not connect to %0. This can be caused by network outages or incorrect network configuration in Corvid. Check that you can access %0 with your web browsers. If you have installed Corvid in a different location than you are currently in, check that Corvid&amp;apos;s network configuration matches your browser&amp;apos;s network configuration. Change Corvid&amp;apos;s network configuration by right-clicking the Corvid icon on the taskbar and selecting Corvid settings &amp;gt; Network Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lift the training computer from the Ferrule and wait until the Align symbol light goes out. Realign the training computer. When the Align symbol light turns green, try synchronizing again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Place the training computer closer to Grommet and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set your training computer to watch mode and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue synchronization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There&apos;s no new data in the training computer.&lt;br&gt;Synchronize anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authorizing Corvid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accept connection &apos;%0&apos; on your training computer %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed pairing Corvid with training computer %0. Try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect data transfer unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To start synchronization, connect the data transfer unit to the USB port of your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronization message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is a new version of Corvid available. Do you want to download and install the new version?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your product will be synchronized when the installation is completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is a new version of Corvid available. You must update the current version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported operating system. Install the correct version of Corvid for this operating system or try synchronizing with a supported system.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvo Corvid is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initializing Orvo Daemon...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronization is not possible when the settings dialog is open. Close the settings dialog and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Place the next monitor on the Ferrule or click %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The wrist unit is not supported in this Corvid mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The wrist unit cannot be synchronized with Corvid. Contact to Orvo Customer Care.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Corvid and restart it in %0 mode from the Corvid (%0) shortcut icon on your desktop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You need to reinstall Corvid and select %0 in the installation wizard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training computer settings available with Finch and Heron.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training Computer available with Finch and Heron.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training computer dialog is available only with certain training computers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training computer dialog does not support %0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the data transfer unit that you want to use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &apos;Connect &gt; Start&apos; from your training computer to re-establish connection and click %0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press and hold the Back button on your training computer until it is in watch mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to save settings while leaving this tab?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed settings cannot be saved because connection to training computer was lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click %0 to discard changes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re-establishing connection...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training computer data has been changed. Do you want to synchronize data to %0?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to synchronize data to %0?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grommet connected. If you want to use Grommet disconnect Ferrule from your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ferrule connected. If you want to use Ferrule disconnect Grommet from your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%0 is connected. If you want to use %0, disconnect Ferrule from your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ferrule is connected. If you want to use Ferrule, disconnect %0 from your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%0 is connected. If you want to use %0, disconnect Grommet from your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grommet is connected. If you want to use Grommet, disconnect %0 from your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ferrule is connected. If you want to use Ferrule, disconnect Grommet and %0 from your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grommet is connected. If you want to use Grommet, disconnect Ferrule and %0 from your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%0 is connected. If you want to use %0, disconnect Ferrule and Grommet from your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranslationLogin</name>
    <message>
        <source>Enter %0 username and password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remember me</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvid starts synchronization without asking your account information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open %0 automatically after synchronization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens %0 automatically after synchronization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Have you forgotten your password? &lt;a href=&apos;%0&apos;&gt;Click here&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Have you forgotten your password?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;a href=&apos;%0&apos;&gt;Click here&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranslationMenu</name>
    <message>
        <source>Synchronize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show synchronization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts synchronization process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvid Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training Computer Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer Logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open %0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Corvid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows information on the Corvid application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exit Corvid</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranslationPopup</name>
    <message>
        <source>Training computer synchronization started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronizing process started for %1 training computers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronization completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problems in synchronization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click this message to view synchronization process.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click this message to show synchronization results.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t show this again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranslationSettings</name>
    <message>
        <source>Orvo Corvid Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training Computer Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory cleared</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To edit training computer settings, activate your training computer and connect it to your computer via the data transfer unit.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranslationSystray</name>
    <message>
        <source>Problems in synchronization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New information available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training computer found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronizing training computer with %0</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranslationTransfer</name>
    <message>
        <source>Do you want set the activity reservations %0 to your training computer %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronizing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronization failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronization completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%0 monitors synchronized.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%0 monitor synchronized.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The synchronized value exceeded the minimum/maximum value limit. Check the log for details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to remove the activity reservation (%0) from your wrist unit %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to delete the activity history from your wrist unit %0 (date&apos;s: %1)?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>THIS IS ONLY FOR TESTING: Do you want sync the activity logs anyway? (period start date %0, user id %1). Note! Server maybe can&apos;t save the records if monitor not reserved!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The activity measurement period start date is not in the future. Teach wrist unit with a new start date in %0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport %0 could not be found from training computer. Training target not transferred. Create the sport with Corvid Settings Dialog and synchronize again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sports %0 could not be found from training computer. Training targets not transferred. Create sports with Corvid Settings Dialog and synchronize again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Product data synchronized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User data synchronized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipments synchronized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sports transferred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%0 trainings synchronized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%0 tests synchronized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activity data synchronized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%0 targets synchronized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training programs synchronized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%0 strength trainings synchronized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teaching done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reservation done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancellation done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Event synchronized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training computer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronization summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have another training program activated in %0. Only one training program can be active at a time in the web service. The results of the KIVO program cannot be viewed until you delete the current program.&lt;br&gt;Delete the current program in %0?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No, keep both programs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More information</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranslationUpdate</name>
    <message>
        <source>Update Orvo Corvid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading Corvid...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running installer...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading Corvid installation package failed. Try synchronizing again to start the installer or download and run the installer manually from location %0. If the problem persists, contact support@corvid.example</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try closing Corvid and running the downloaded installer manually. File location %0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading Corvid installation package failed due to insufficient disk space. Free some disk space or save in a different location and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running installer failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closing Corvid...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write to file. Check that the file is not open and try again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranslationWelcome</name>
    <message>
        <source>Welcome to Orvo Corvid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With Orvo Corvid you can transfer data between %0 web service and your Orvo training computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How do you want to proceed?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start by placing your product face-down on the Ferrule.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If your training computer is not shown on the list, activate it to connect to Grommet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Align symbol turns green when the product is correctly aligned. The Data symbol turns yellow when the connection from Ferrule to the computer is established.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To start synchronization, activate your training computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To start synchronization, set your training computer to watch mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activate your training computer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
