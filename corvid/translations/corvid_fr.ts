<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>ActivitySyncPhase</name>
    <message>
        <source>Checking activity data...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AnalogWatchWidget</name>
    <message>
        <source>12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CancellationSyncPhase</name>
    <message>
        <source>Checking cancellation data...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfigWidget</name>
    <message>
        <source>Sport Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport Zones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &apos;Connect &gt; Start&apos; from your training computer to re-establish connection and click %0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfigWidgetController</name>
    <message>
        <source>Do you want to save settings while leaving this tab?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click %0 to save or %1 to discard changes.</source>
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
        <source>Click %0 to continue editing this tab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading monitor info...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading monitor general settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading watch data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading logo data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading training settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading user settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading sport zones data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading equipment data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading sports data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading training data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading display settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re-establishing connection...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To start synchronization, connect the data transfer unit to the USB port of your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click %0 to discard changes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect data transfer unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed settings cannot be saved because connection to training computer was lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set your training computer to watch mode to continue saving.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &apos;Connect &gt; Start&apos; from your training computer to re-establish connection and click %0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection to the wrist unit lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection to the training computer was lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to save settings before closing this window?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click %0 to keep this window open and continue editing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to save settings before Corvid exits?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click %0 to save them and then exit Corvid, or %1 to exit Corvid without saving them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click %0 to keep Corvid and this window open and continue editing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving, then Corvid exits...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CorvidDialog</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataTransferProvider</name>
    <message>
        <source>The server did not answer in time. Please try again later.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceList</name>
    <message>
        <source>Training computer %0 is no longer in range. Nothing was paired. Activate the training computer and select it again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceSettingsController</name>
    <message>
        <source>Saving general settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving training settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving watch data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving logo data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save device settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device settings saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceSettingsWidget</name>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceTrainingSettingsController</name>
    <message>
        <source>Invalid reminder name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reminder name must be between %1 and %2 characters in length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reminder name cannot contain the following character: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid autolap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autolap value must be between %1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value must be between %1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceTrainingSettingsData</name>
    <message>
        <source>Default Reminder Name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DisplayController</name>
    <message>
        <source>Device Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DisplayModel</name>
    <message>
        <source>Stopwatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous lap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timing view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HR Avg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HR Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zone pointer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time in zone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calories/hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport zones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed Avg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cadence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cadence Avg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Countdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estimated arrival</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inclination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Avg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Max</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DisplaySettingsController</name>
    <message>
        <source>Display Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DisplaySettingsModel</name>
    <message>
        <source>Training view %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DisplaySettingsWidget</name>
    <message>
        <source>Display settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Below you can see the training views that you can set in the training computer. The picture on the right shows the order of items on the training computer display.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show view numbers when changing training view</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DisplayWidget</name>
    <message>
        <source>Equipment &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bike 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Below you can see the training views that you can set in the training computer. The picture on the right shows the order of items on the training computer display.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show view numbers when changing training view</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EquipmentController</name>
    <message>
        <source>Equipment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid equipment name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipment name must have a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipment name must be between %1 and %2 characters in length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipment name cannot contain the following character: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid wheel size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wheel size value must be between %1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid chain weight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chain weight value must be between %1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid chain length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chain length value must be between %1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid span length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Span length value must be between %1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving equipment in use...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving equipment data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving display settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save equipment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipment saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EquipmentEditWidget</name>
    <message>
        <source>TabWidget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EquipmentListItem</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In use</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EquipmentListWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipment list</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EquipmentModel</name>
    <message>
        <source>Bike %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EquipmentSyncPhase</name>
    <message>
        <source>Checking equipment data...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EquipmentTabPageWidget</name>
    <message>
        <source>Equipment &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bike 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bike Speed Sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bike Cadence Sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bike Power Sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Start Training</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wheel Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chain Weight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chain Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Span Length</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EquipmentsWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EventSyncPhase</name>
    <message>
        <source>Checking event data...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExerciseSyncPhase</name>
    <message>
        <source>Checking training data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total count of trainings: %0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking new trainings %0/%1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending trainings to server...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading training %0/%1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExerciseTargetSyncPhase</name>
    <message>
        <source>Checking training target data...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeneralSettingsController</name>
    <message>
        <source>General Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeneralSettingsModel</name>
    <message>
        <source>German</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>French</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metric</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imperial</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeneralSettingsWidget</name>
    <message>
        <source>Sounds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button Lock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Units</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put %1 to sleep from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoginFrame</name>
    <message>
        <source>Username (email):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter %0 username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter %0 password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you a new user?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click here to register</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t have a %0 account yet? Get it here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogoController</name>
    <message>
        <source>Device Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image adjustment required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo image from the specified file needs to be automatically scaled to optimal size and converted to black and white format.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogoModel</name>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Event</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogoWidget</name>
    <message>
        <source>Watch face</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview of the logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Bitmap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Files (*.bmp *.jpg *.png *.gif)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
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
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProductSyncPhase</name>
    <message>
        <source>Checking product data...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgramSyncPhase</name>
    <message>
        <source>Checking program data...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QHttp</name>
    <message>
        <source>Data corrupted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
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
    <name>ReservationSyncPhase</name>
    <message>
        <source>Checking reservation data...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectSportIconWidget</name>
    <message>
        <source>Select icon</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SoapProvider</name>
    <message>
        <source>The server sent no reply within %0 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SportAddController</name>
    <message>
        <source>Invalid sport name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport name must have a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport name must be between %1 and %2 characters in length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport name cannot contain the following character: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A sport with the following name already exists: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid sport icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport icon must be chosen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving sports data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save sports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sports saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SportAddWidget</name>
    <message>
        <source>Sport Profile List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add sport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Determines sensor and display sets on your Heron</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HR
GPS
Stride</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HR
GPS
Bike Speed
Bike Cadence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HR
GPS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cycling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swimming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SportData</name>
    <message>
        <source>Default Sport Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Reminder Name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SportEditController</name>
    <message>
        <source>PaceLock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SpeedLock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid sport name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport name must have a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport name must be between %1 and %2 characters in length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport name cannot contain the following character: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A sport with the following name already exists: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid calibration factor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration factor must be within the range %1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid reminder name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reminder name must be between %1 and %2 characters in length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reminder name cannot contain the following character: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid autolap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autolap value must be between %1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value must be between %1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid sport icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport icon must be chosen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid equipment name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipment name must have a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipment name must be between %1 and %2 characters in length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipment name cannot contain the following character: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid wheel size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wheel size value must be between %1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving equipment data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving sports data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save sports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sports saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SportEditWidget</name>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport Profile List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heart rate sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPS sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stride sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration factor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipment sensors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equipment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bike power sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bike speed sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bike cadence sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wheel Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Start Training</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide in pre-training mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cycling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swimming</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SportListController</name>
    <message>
        <source>Sport Profile List</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SportListModel</name>
    <message>
        <source>Training view %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport name </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SportListWidget</name>
    <message>
        <source>Sport Profile List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add sport</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SportSyncPhase</name>
    <message>
        <source>Checking sport data...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SportZonesController</name>
    <message>
        <source>Sport Zones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving sport zones...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save sport zones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport zones saved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SportZonesWidgetTable</name>
    <message>
        <source>Use Meridane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HR max: 200 bpm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>% of HR Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HR values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZoneName</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- 0 bpm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview of sport zones in a curve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meridane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meridane description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can find more information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>https://www.corvid.example/meridane/</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- %0 bpm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SportsController</name>
    <message>
        <source>Are you sure you want to delete %1?</source>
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
        <source>Deleting sport...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to delete %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 deleted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Start Corvid from a desktop session, or name the display to use, for example: DISPLAY=:0 Corvid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvid could not open a display.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvid could not open the display &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvid needs a graphical desktop, and no display was found (neither DISPLAY nor WAYLAND_DISPLAY is set).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvid runs on an X display, and none is set (only the Wayland display &quot;%1&quot; is).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Corvid could not set up its platform plug-in. Install the one named above, or name one of those available, for example: QT_QPA_PLATFORM=xcb Corvid</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StrengthSyncPhase</name>
    <message>
        <source>Checking strength data...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemSettingsController</name>
    <message>
        <source>System Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemSettingsWidget</name>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TeachingSyncPhase</name>
    <message>
        <source>Checking teaching data...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TestSyncPhase</name>
    <message>
        <source>Checking test data...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrainingComputerInfo</name>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrainingDataController</name>
    <message>
        <source>Trainings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select directory to export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to export training data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training data exported</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrainingDataWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase over 7 days old trainings from my %1 (if they are transfered to web)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select all</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrainingExercisesModel</name>
    <message>
        <source>Multisport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporting HRM file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporting GPX file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load user settings data.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrainingSettingsWidget</name>
    <message>
        <source>Training</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed units</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training sounds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PulseTap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PaceLock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+/-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Km/h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic lap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>km</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hh:mm:ss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kcal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>joule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backlight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show limits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show time of day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take lap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>km/h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min/km</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min/mi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loud</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Very loud</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrainingViewParam</name>
    <message>
        <source>Stopwatch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous lap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time of day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timing view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HR Avg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HR Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zone pointer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time in zone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calories/hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sport zones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed Avg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cadence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cadence Avg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Countdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrival</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inclination</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Avg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avg pace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max pace</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrainingViewWidget</name>
    <message>
        <source>Training View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training view %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrainingViewWidgetExt</name>
    <message>
        <source>Training View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Training view %1</source>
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
    <message>
        <source>The server answered with an error. Please try again later.</source>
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
    <message>
        <source>Close Corvid and restart it in %0 mode: in a terminal, run &apos;Corvid -normal&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Corvid and restart it in %0 mode: in a terminal, run &apos;Corvid -edu&apos;.</source>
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
<context>
    <name>UseMeridaneConfirmDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meridane needs to reset your sportzone settings. Do you want to reset them and start using Meridane?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No, Keep my existing SportZones settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes, use zone optimizer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserSettingsController</name>
    <message>
        <source>Saving user data...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A value was changed to fit the training computer&apos;s range.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings saved. %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserSettingsModel</name>
    <message>
        <source>Male</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Female</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moderate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserSettingsWidget</name>
    <message>
        <source>User settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Male</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Female</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date of Birth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VO2Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HR Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bpm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HrSit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activity Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lb</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserSyncPhase</name>
    <message>
        <source>Checking user data...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VersionSyncPhase</name>
    <message>
        <source>Checking Corvid version...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WatchController</name>
    <message>
        <source>Device Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WatchModel</name>
    <message>
        <source>ddmmyyyy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mmddyyyy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yyyymmdd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12 h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>24 h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workdays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mondays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tuesdays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wednesdays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thursdays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fridays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saturdays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sundays</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WatchWidget</name>
    <message>
        <source>hh:mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use computer time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use time 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First Day of Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WizIconWidget</name>
    <message>
        <source>1. Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Activate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4. Authorize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5. Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6. Synchronize</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
